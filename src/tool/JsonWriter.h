#pragma once

#include <memory>
#include <string>

#include "src/tool/JsonValue.h"
#include "src/tool/plist/PListItem.h"

namespace Vorlith::Tool {

// The text the bundle editor shows: an object's members one per line with a tab
// per level, arrays of scalars on one line ("[ 1, 2,  ]"), arrays holding
// objects one element per line. In quoted text a backslash, a quote and the
// control characters are escaped, so JsonParser reads back exactly what was
// written.
std::u16string Write(const JsonValue& value);

// The root dictionary of `container` (see FindRootDict) as an object; null when
// there is none.
std::unique_ptr<JsonObject> PListToJson(const PListContainer& container);
std::unique_ptr<JsonObject> PListToJson(const std::shared_ptr<PListContainer>& container);

// A container holding the object as a dictionary. Numbers, booleans and null
// become strings holding their scalar text ("1", "0.500000", "true", "null").
std::shared_ptr<PListContainer> JsonToPList(const JsonObject& object);

}  // namespace Vorlith::Tool
