/*
 * Loads one bundle folder into a Bundle by reading its info.plist and scanning each item folder
 * for property-list files, each handed to the loader of its kind through an ItemReader.
 * ListBundleFolders expands the folders given to tools into a list of bundle folders.
 */
#include "src/bundle/Bundle.h"

#include <algorithm>
#include <functional>
#include <system_error>

#include "src/bundle/grammar/GrammarLoader.h"
#include "src/tool/plist/PListLoader.h"
#include "veraz/Utf.h"

namespace Vorlith::Bundle {

namespace {

constexpr char kBundleExtension[] = ".tmbundle";

using ItemReader = std::function<void(const Tool::PListDict& root, const std::filesystem::path&)>;

template <typename Item>
ItemReader AppendTo(std::vector<std::shared_ptr<Item>>& items,
                    std::shared_ptr<Item> (*load)(const Tool::PListDict&)) {
    // The lambda holds `items` by reference, so it is only valid while the bundle being loaded
    // lives; each kept item records the file it came from.
    return [&items, load](const Tool::PListDict& root, const std::filesystem::path& file) {
        auto item = load(root);
        if (!item) return;  // a loader may refuse a file
        item->filePath = file;
        items.push_back(std::move(item));
    };
}

// Reads every file of an item folder whose name qualifies; subfolders are not entered.
void ScanItemFolder(const std::filesystem::path& folder, const std::string& suffix,
                    const ItemReader& read) {
    std::error_code ec;
    // A listing error ends the scan quietly, keeping the items read so far. An entry whose type
    // cannot be read is not treated as a folder.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        const std::filesystem::path& file = it->path();
        // The name test is a substring match: "Ruby.tmLanguage" and "old.plist.bak" are read,
        // "notes.txt" is not; a file without a root dictionary gives no item.
        if (!IsItemFileName(file.filename().string(), suffix)) continue;
        const auto root = Tool::FindRootDict(Tool::PListLoader().Load(file));
        if (root) read(*root, file);
    }
}

std::shared_ptr<Language> LoadLanguageItem(const Tool::PListDict& root) {
    return LoadLanguage(&root);
}

std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path) {
    while (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

}  // namespace

bool IsItemFileName(const std::string& fileName, const std::string& itemSuffix) {
    return fileName.find(".plist") != std::string::npos ||
           fileName.find(itemSuffix) != std::string::npos;
}

std::shared_ptr<Bundle> LoadBundle(const std::filesystem::path& folderPath) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folderPath, ec);
    if (ec) return nullptr;

    auto bundle = std::make_shared<Bundle>();
    // The extension is searched anywhere in the path, so a folder under a ".tmbundle" folder is
    // also named, by its own stem. Without it, path stays empty too.
    if (folderPath.native().find(kBundleExtension) != std::string::npos) {
        const std::filesystem::path folder = WithoutTrailingSeparator(folderPath);
        bundle->path = folder;
        bundle->name = veraz::Utf8ToUtf16(folder.stem().string());
    }
    for (std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string entryName = it->path().filename().string();
        std::error_code typeError;
        const bool isFolder = it->is_directory(typeError);
        // Among plain files only info.plist is read; folders other than the four item folders are
        // ignored, and names are compared exactly.
        if (!isFolder) {
            if (entryName != "info.plist") continue;
            if (const auto root = Tool::FindRootDict(Tool::PListLoader().Load(it->path()))) {
                bundle->mainMenu = LoadMenu(*root);
                bundle->mainMenu->filePath = it->path();
            }
        } else if (entryName == kPreferencesFolder) {
            ScanItemFolder(it->path(), ".tmPreferences",
                           AppendTo(bundle->preferences, &LoadPreference));
        } else if (entryName == kCommandsFolder) {
            ScanItemFolder(it->path(), ".tmCommand", AppendTo(bundle->commands, &LoadCommand));
        } else if (entryName == kSnippetsFolder) {
            ScanItemFolder(it->path(), ".tmSnippet", AppendTo(bundle->snippets, &LoadSnippet));
        } else if (entryName == kSyntaxesFolder) {
            ScanItemFolder(it->path(), ".tmLanguage",
                           AppendTo(bundle->languages, &LoadLanguageItem));
        }
    }
    return bundle;
}

std::vector<std::filesystem::path> ListBundleFolders(
    const std::vector<std::filesystem::path>& folders) {
    std::vector<std::filesystem::path> bundles;
    for (const auto& folder : folders) {
        // Every subfolder of a folder of bundles is taken, whatever its name; one that cannot be
        // listed adds nothing.
        if (folder.native().find(kBundleExtension) != std::string::npos) {
            bundles.push_back(folder);
            continue;
        }
        std::vector<std::filesystem::path> inside;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code typeError;
            if (it->is_directory(typeError)) inside.push_back(it->path());
        }
        std::sort(inside.begin(), inside.end());
        bundles.insert(bundles.end(), inside.begin(), inside.end());
    }
    return bundles;
}

}  // namespace Vorlith::Bundle
