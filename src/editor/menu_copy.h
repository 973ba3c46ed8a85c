#pragma once
// The menu the host receives: a fresh copy of a built tree in which id 0 items are
// separators, headings ("~" texts) are disabled and shown without the "~", and texts are
// cut to 79 characters. No copy (null) when the system could not read or add an item.
#include "platform/popup_menu.h"

namespace kesp {

platform::MenuHandle copyMenuForHost(platform::MenuHandle source);

}  // namespace kesp
