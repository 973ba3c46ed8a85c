#pragma once
// A failure that ends a kesp-map command: one line for the user, and the exit status.
#include <stdexcept>
#include <string>

namespace kesp::tool {

constexpr int kExitFailure = 2;

class ToolError : public std::runtime_error {
public:
    explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kesp::tool
