#include "src/bundle/scope/Scope.h"

namespace Vorlith::Model {

const std::u16string& Scope::GetName() const {
    static const std::u16string empty;
    return name ? *name : empty;
}

}  // namespace Vorlith::Model
