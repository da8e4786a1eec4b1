/*
 * Keeps the loaded grammars in order, links their include rules, and answers lookups by scope
 * name, repository key and file extension. Linking walks each grammar's repository and root
 * patterns twice. The cross pass gives "scope" and "scope#key" includes their target and records
 * the scope. The local pass redirects "#key" entries and expands "$self" and "$base". Entry marks,
 * rule flags and the grammar search mark stop cycles and repeated work.
 */
#include "src/bundle/grammar/GrammarList.h"

#include <algorithm>

namespace Vorlith::Bundle {

void GrammarList::Add(std::shared_ptr<Language> language) {
    if (language) m_languages.push_back(std::move(language));
}

void GrammarList::LinkAllGrammars() {
    // The cross pass runs first because "#key" lookups in the local pass also search the scopes it
    // records in includedScopes.
    for (const auto& language : m_languages) LinkLanguage(*language, Pass::Cross);
    for (const auto& language : m_languages) LinkLanguage(*language, Pass::Local);
    // Linking changes what the rules reach.
    for (const auto& language : m_languages)
        for (const auto& rule : language->ownedRules) rule->flatPatterns.reset();
}

void GrammarList::LinkLanguage(Language& language, Pass pass) {
    if (language.repositoryRule) Descend(*language.repositoryRule, language, pass);
    if (language.rootRule) VisitList(language.rootRule->patterns, language, pass);
}

void GrammarList::Descend(Rule& rule, Language& current, Pass pass) {
    if (rule.repositoryRule) VisitList(rule.repositoryRule->patterns, current, pass);
    VisitList(rule.patterns, current, pass);
    VisitCaptures(rule.captures, current, pass);
    VisitCaptures(rule.beginCaptures, current, pass);
    VisitCaptures(rule.endCaptures, current, pass);
}

template <class Entry>
void GrammarList::VisitEntries(std::vector<Entry>& list, Language& current, Pass pass) {
    // Each pass has its own bit, so the local pass still walks entries the cross pass already
    // marked.
    const std::uint32_t passMark = pass == Pass::Cross ? kMarkCrossPass : kMarkLocalPass;
    // Linking may append to a list being walked ("$self"), and cycles lead back
    // to it: index instead of iterating, and mark an entry before descending.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].rule || (list[i].marks & passMark)) continue;
        list[i].marks |= passMark;
        Rule* rule = list[i].rule;
        // Only a resolved "#key" returns true: the entry then points at the repository rule and is
        // flagged kMarkRedirected, while the include rule itself is left as it was.
        if (VisitEntry(rule, current, pass)) {
            list[i].rule = rule;
            list[i].marks |= kMarkRedirected;
        }
    }
}

void GrammarList::VisitList(std::vector<RuleReference>& list, Language& current, Pass pass) {
    VisitEntries(list, current, pass);
}

void GrammarList::VisitCaptures(std::vector<CaptureEntry>& list, Language& current, Pass pass) {
    VisitEntries(list, current, pass);
}

bool GrammarList::VisitEntry(Rule*& rule, Language& current, Pass pass) {
    const bool handled = (rule->flags & kRuleIncludeHandled) != 0;
    // Rules without an include are walked into. In the local pass so are handled ones, to reach
    // what the cross pass or "$self" appended to them. Past this test include is non-empty, so
    // include[0] exists.
    if (rule->include.empty() || (handled && pass == Pass::Local)) {
        Descend(*rule, current, pass);
        return false;
    }
    if (handled) return false;

    // A rule's own references are resolved in the grammar that defines it, even
    // when the walk reached it through another grammar that includes it.
    Language& home = rule->language ? *rule->language : current;
    const std::u16string& include = rule->include;
    if (include[0] == u'#') {
        if (pass != Pass::Local) return false;
        const std::u16string_view key = std::u16string_view(include).substr(1);
        // The repositories of the rules around it come first, innermost first.
        Rule* target = nullptr;
        // The loader gives each holder on this chain a repositoryRule before it encloses any rule,
        // and the chain leads outward.
        for (Rule* holder = rule->enclosingRepository; holder && !target;
             holder = holder->enclosingRepository) {
            for (const RuleReference& entry : holder->repositoryRule->patterns) {
                if (entry.rule && entry.rule->repositoryKey == key) {
                    target = entry.rule;
                    break;
                }
            }
        }
        if (!target) target = FindRepositoryRule(home, key);
        if (!target) return false;
        rule = target;
        return true;
    }
    if (include[0] == u'$') {
        if (pass != Pass::Local) return false;
        const std::u16string_view rest = std::u16string_view(include).substr(1);
        // The flag is set before anything else, so later local visits descend instead and "$self"
        // appends the root only once; other "$" names do nothing more.
        rule->flags |= kRuleIncludeHandled;
        if (rest == u"base") {
            // This stays a flag; the flat pattern list puts the document grammar's root in its
            // place.
            rule->flags |= kRuleIncludesBase;
        } else if (rest == u"self") {
            rule->flags |= kRuleIncludesSelf;
            if (home.rootRule) rule->patterns.push_back({home.rootRule.get(), 0});
            Descend(*rule, current, pass);
        }
        return false;
    }
    if (pass != Pass::Cross) return false;
    // The flag is set before the lookup, so a rule reached from several lists is handled once,
    // even when its grammar or key is missing.
    rule->flags |= kRuleIncludeHandled;
    // "scope#key" names one repository rule of another grammar.
    const std::size_t hash = include.find(u'#');
    // For example "source.c#comments" gives scope "source.c" and key "comments"; without '#' the
    // whole text is the scope and the target is that grammar's root.
    const std::u16string scope = include.substr(0, hash);
    Language* other = FindLanguageByScope(scope);
    if (!other) return false;
    Rule* target = nullptr;
    if (hash == std::u16string::npos)
        target = other->rootRule.get();
    else
        target = FindRepositoryRule(*other, std::u16string_view(include).substr(hash + 1));
    if (!target) return false;
    // The entry is not redirected; the include rule reaches the target through its own patterns.
    rule->patterns.push_back({target, 0});
    if (std::find(home.includedScopes.begin(), home.includedScopes.end(), scope) ==
        home.includedScopes.end()) {
        home.includedScopes.push_back(scope);
    }
    return false;
}

Rule* GrammarList::FindRepositoryRule(Language& language, std::u16string_view key) const {
    // A search that comes back to a grammar already being searched, as when two grammars include
    // each other, gives null. The bit is cleared on the way out so that later searches can visit
    // the grammar again.
    if (language.searchMark & kLanguageSearching) return nullptr;
    language.searchMark |= kLanguageSearching;
    Rule* found = nullptr;
    if (language.repositoryRule) {
        for (const RuleReference& entry : language.repositoryRule->patterns) {
            if (entry.rule && entry.rule->repositoryKey == key) {
                found = entry.rule;
                break;
            }
        }
    }
    // The grammar's own top-level repository is searched first, then the included scopes in
    // recorded order, depth first.
    for (std::size_t i = 0; !found && i < language.includedScopes.size(); ++i) {
        if (Language* other = FindLanguageByScope(language.includedScopes[i]))
            found = FindRepositoryRule(*other, key);
    }
    language.searchMark &= ~kLanguageSearching;
    return found;
}

Language* GrammarList::FindLanguageByScope(std::u16string_view scopeName) const {
    for (const auto& language : m_languages)
        if (language->scopeName == scopeName) return language.get();
    return nullptr;
}

std::shared_ptr<Language> GrammarList::FindLanguageForFile(std::u16string_view path) const {
    // The extension belongs to the file name, never to a folder name.
    const std::size_t slash = path.find_last_of(u"/\\");
    const std::u16string_view fileName = slash == path.npos ? path : path.substr(slash + 1);
    // For "src/v1.2/Makefile" the name is "Makefile" and there is no extension, rather than
    // "2/Makefile"; for "a.tar.gz" the extension is "gz".
    const std::size_t dot = fileName.rfind(u'.');
    if (dot == fileName.npos) return nullptr;
    const std::u16string_view extension = fileName.substr(dot + 1);
    for (const auto& language : m_languages) {
        for (const auto& type : language->fileTypes)
            if (type == extension) return language;
    }
    return nullptr;
}

}  // namespace Vorlith::Bundle
