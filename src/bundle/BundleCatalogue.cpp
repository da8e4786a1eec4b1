/*
 * Builds the catalogue from the shipped folder and then the user folder, merging user bundles into
 * shipped ones of the same name, and keeps install stamps in an XML file in the shipped folder.
 * LoadAllBundles keeps an order: scan and merge, resolve menus, point items back at the bundle
 * that finally holds them, file every item into the scope database and grammar list, and last read
 * the stamps, which need the loaded bundles' names.
 */
#include "src/bundle/BundleCatalogue.h"

#include <algorithm>
#include <cwctype>
#include <system_error>

#include "libkel_xml/XmlLoader.h"
#include "libkel_xml/XmlTag.h"
#include "libkel_xml/XmlWriter.h"

namespace Vorlith::Bundle {

namespace {

constexpr std::u16string_view kBundleExtension = u".tmbundle";

template <typename Item>
void ReplaceOrAppend(std::vector<std::shared_ptr<Item>>& shipped,
                     const std::vector<std::shared_ptr<Item>>& user) {
    // A matching user item takes the shipped item's place, keeping order; others are appended, and
    // a later user item can replace an earlier appended one. Shipped [A(u1), B(u2)] with user
    // [C(u2), D(no UUID)] gives [A, C, D].
    for (const auto& item : user) {
        // Two items without a UUID are not the same item.
        const auto same = std::find_if(shipped.begin(), shipped.end(), [&](const auto& existing) {
            return !item->uuid.empty() && existing->uuid == item->uuid;
        });
        if (same != shipped.end())
            *same = item;
        else
            shipped.push_back(item);
    }
}

template <typename Items>
void PointBack(const Items& items, const std::shared_ptr<Bundle>& bundle) {
    for (const auto& item : items) item->bundle = bundle;
}

std::u16string WithoutBundleExtension(std::u16string name) {
    // Removes every occurrence, searching on from where the last one was cut: "Ruby.tmbundle"
    // gives "Ruby", "a.tmbundle.tmbundle" gives "a".
    for (auto at = name.find(kBundleExtension); at != std::u16string::npos;
         at = name.find(kBundleExtension, at)) {
        name.erase(at, kBundleExtension.size());
    }
    return name;
}

}  // namespace

bool BundleNamesEqual(std::u16string_view a, std::u16string_view b) {
    // Compares one UTF-16 code unit at a time after towlower, so names of different lengths are
    // never equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
    });
}

void MergeUserBundle(Bundle& shipped, const Bundle& user) {
    // The shipped bundle keeps its own name and path; only the menu and items come from the user
    // bundle.
    shipped.userModified = true;
    if (user.mainMenu) shipped.mainMenu = user.mainMenu;
    ReplaceOrAppend(shipped.preferences, user.preferences);
    ReplaceOrAppend(shipped.languages, user.languages);
    ReplaceOrAppend(shipped.commands, user.commands);
    ReplaceOrAppend(shipped.snippets, user.snippets);
}

BundleCatalogue::BundleCatalogue(std::filesystem::path shippedFolder,
                                 std::filesystem::path userFolder)
    : m_shippedFolder(std::move(shippedFolder)), m_userFolder(std::move(userFolder)) {}

bool BundleCatalogue::ScanFolder(const std::filesystem::path& folder, bool userFolder) {
    std::error_code ec;
    // A missing folder, or one whose type cannot be read, counts as skipped and succeeds.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::directory_iterator it(folder, ec);
    for (std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError)) continue;
        auto bundle = LoadBundle(it->path());
        if (!bundle) continue;
        // Shipped bundles are kept even when two share a name. A user bundle is matched against
        // everything kept so far, including earlier unmatched user bundles, so user folders "ruby"
        // and "Ruby" with no shipped match end as one bundle.
        if (!userFolder) {
            m_bundles.push_back(std::move(bundle));
        } else if (auto match = FindBundleByName(bundle->name)) {
            MergeUserBundle(*match, *bundle);
        } else {
            bundle->shipped = false;
            bundle->userModified = true;
            m_bundles.push_back(std::move(bundle));
        }
    }
    // A listing error fails the load, but bundles already added stay in m_bundles.
    return !ec;
}

void BundleCatalogue::Clear() {
    m_bundles.clear();
    m_scopeDB.Clear();
    m_grammars = GrammarList();
}

bool BundleCatalogue::LoadAllBundles() {
    Clear();  // a rebuild that stops early leaves nothing of the previous catalogue behind
    if (!ScanFolder(m_shippedFolder, false) || !ScanFolder(m_userFolder, true)) return false;
    for (const auto& bundle : m_bundles) {
        if (bundle->mainMenu) ResolveMenu(*bundle->mainMenu, *bundle);
    }
    // Back-pointers are set only after merging, so a user item merged into a shipped bundle points
    // at the shipped one.
    for (const auto& bundle : m_bundles) {
        PointBack(bundle->preferences, bundle);
        PointBack(bundle->snippets, bundle);
        PointBack(bundle->commands, bundle);
        PointBack(bundle->languages, bundle);
    }
    RegisterItems();
    return ReadInstallFile();
}

// Adds without clearing, so it relies on the Clear() at the start of LoadAllBundles; grammars are
// linked only once every bundle's grammars are in the list.
void BundleCatalogue::RegisterItems() {
    for (const auto& bundle : m_bundles) {
        for (const auto& language : bundle->languages) {
            m_scopeDB.InsertGrammar(language);
            m_grammars.Add(language);
        }
        // Settings go under the keys of the whole preference's selector, which a
        // "scope" after "settings" still sets.
        for (const auto& preference : bundle->preferences) {
            for (const auto& item : preference->items)
                m_scopeDB.InsertSetting(PreferenceSettingKind::kString, preference->scope, item);
            for (const auto& item : preference->arrayItems)
                m_scopeDB.InsertSetting(PreferenceSettingKind::kList, preference->scope, item);
            for (const auto& item : preference->pairsItems)
                m_scopeDB.InsertSetting(PreferenceSettingKind::kPairs, preference->scope, item);
        }
        for (const auto& snippet : bundle->snippets) m_scopeDB.InsertSnippet(snippet);
    }
    m_grammars.LinkAllGrammars();
}

std::shared_ptr<Language> BundleCatalogue::FindLanguageByScope(
    std::u16string_view scopeName) const {
    for (const auto& language : m_grammars.Languages())
        if (language->scopeName == scopeName) return language;
    return nullptr;
}

std::shared_ptr<Language> BundleCatalogue::FindLanguageForFile(std::u16string_view path) const {
    return m_grammars.FindLanguageForFile(path);
}

std::shared_ptr<Bundle> BundleCatalogue::FindBundleByName(std::u16string_view name) const {
    // A folder without ".tmbundle" loads without a name; no name finds it.
    if (name.empty()) return nullptr;
    for (const auto& bundle : m_bundles) {
        if (BundleNamesEqual(bundle->name, name)) return bundle;
    }
    return nullptr;
}

bool BundleCatalogue::ReadInstallFile() {
    const std::filesystem::path file = m_shippedFolder / kInstallFileName;
    std::error_code ec;
    if (m_shippedFolder.empty() || !std::filesystem::exists(file, ec)) return true;
    const std::unique_ptr<libkel_xml::XmlTag> document = libkel_xml::LoadXmlFile(file);
    if (!document) return false;
    // The loaded document is an unnamed root, so the written "vorlith" element is its child.
    const libkel_xml::XmlTag* root = document->GetChild(u"vorlith");
    if (!root) return true;
    for (const auto& child : root->Children()) {
        if (child->Name() != u"bundle") continue;
        // Entries are written with ".tmbundle" appended and matched with it stripped, ignoring
        // case; an entry matching no loaded bundle is ignored, and a missing "modified" child sets
        // an empty stamp.
        const std::u16string name = WithoutBundleExtension(child->GetChildText(u"name"));
        if (auto bundle = FindBundleByName(name))
            bundle->modified = child->GetChildText(u"modified");
    }
    return true;
}

bool BundleCatalogue::WriteInstallFile() const {
    const std::filesystem::path file = m_shippedFolder / kInstallFileName;
    std::error_code ec;
    if (m_shippedFolder.empty() || !std::filesystem::exists(file, ec)) return true;
    libkel_xml::XmlTag root(u"vorlith");
    for (const auto& bundle : m_bundles) {
        // User-only bundles are not written, and entries for bundles no longer loaded disappear on
        // rewrite.
        if (!bundle->shipped) continue;
        auto entry = std::make_unique<libkel_xml::XmlTag>(u"bundle");
        entry->AddChild(std::make_unique<libkel_xml::XmlTag>(
            u"name", bundle->name + std::u16string(kBundleExtension)));
        entry->AddChild(std::make_unique<libkel_xml::XmlTag>(u"modified", bundle->modified));
        root.AddChild(std::move(entry));
    }
    return libkel_xml::WriteXmlFile(file, root);
}

}  // namespace Vorlith::Bundle
