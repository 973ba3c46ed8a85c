#pragma once
// The tileset image list as a property value: a 16-bit count, then that many 16-bit image
// ids, little-endian. The same layout is produced for the host and read back from it.
#include "editor/prop_value.h"
#include "frame/edit_data.h"

namespace kesp {

// Null when the value's memory cannot be had.
PropValue* makeImageListValue(const EditData& edit);

// Takes ids from the value into the first slots in use; the number of slots in use does not
// change. Reads no more ids than the value's count says and its bytes hold.
void storeImageListValue(EditData& edit, const PropDataValue& value);

}  // namespace kesp
