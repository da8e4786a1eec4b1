#pragma once

#include <string>

#include "src/bundle/scope/ScopeSelector.h"

// What the scope database needs to know of the bundle items it files. The
// preference settings and snippets of the bundle loaders implement these; the
// database never looks further into them.
namespace Vorlith::Bundle {

// The three kinds of preference setting, each filed in its own list.
enum class PreferenceSettingKind { kString, kList, kPairs };

// One setting of a preference file: its key name and the preference's selector
// as it stood when the setting was read.
class IScopeDBSetting {
public:
    virtual ~IScopeDBSetting() = default;
    virtual const Tool::ScopeSelector& Scope() const = 0;
    virtual const std::u16string& KeyName() const = 0;
};

// A snippet, as far as finding the snippets of a scope path goes.
class IScopeDBSnippet {
public:
    virtual ~IScopeDBSnippet() = default;
    virtual const Tool::ScopeSelector& Scope() const = 0;
};

}  // namespace Vorlith::Bundle
