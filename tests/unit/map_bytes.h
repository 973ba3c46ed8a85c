#pragma once
// Builds map file bytes by hand, field by field, as the format lays them out.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kesp::test {

class MapBytes {
public:
    MapBytes& u8(uint32_t v) { return put(&v, 1); }
    MapBytes& u16(uint32_t v) { return put(&v, 2); }
    MapBytes& u32(uint32_t v) { return put(&v, 4); }
    MapBytes& f32(float v) { return put(&v, 4); }
    MapBytes& id(const char (&name)[5]) { return put(name, 4); }
    MapBytes& text(const std::string& t) { return put(t.data(), t.size()); }
    MapBytes& shortText(const std::string& t) { return u8(static_cast<uint32_t>(t.size())).text(t); }
    MapBytes& bytes(const std::vector<uint8_t>& b) { return put(b.data(), b.size()); }
    MapBytes& header(uint32_t version) { return text("ACHTUNG!").u16(version); }
    // A block: id, the payload's size, the payload.
    MapBytes& block(const char (&name)[5], const MapBytes& payload) {
        return id(name).u32(static_cast<uint32_t>(payload.data.size())).bytes(payload.data);
    }

    std::vector<uint8_t> data;

private:
    MapBytes& put(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
};

}  // namespace kesp::test
