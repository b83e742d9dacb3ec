#pragma once
#include <QCoreApplication>

// Every text the operator sees is written in Chinese in the code and goes through Qt's
// translation system in one fixed context, "qvbench":
//   QvTr::tr("通讯错误!")                          translated where it is written;
//   QT_TRANSLATE_NOOP("qvbench", "搜索")            a table entry, translated with QvTr::tr(entry)
//                                                   where it is put on a widget.
// lupdate finds both (see docs/translations.md). Without a translator installed (the tests,
// the headless subcommands) QvTr::tr returns the Chinese text unchanged.
// A text translated at start-up (a namespace-scope constant) would miss a translator installed
// later: such texts are functions or table entries, never static QStrings.
class QvTr {
    Q_DECLARE_TR_FUNCTIONS(qvbench)
};

#include <optional>
#include <type_traits>

namespace qv {

// 0 while the tool shows its own (Chinese) texts, 1 with the English translation; installLanguage()
// sets it.
inline int translationIndex = 0;

// A table of translated texts built once per language by `make` (one cache per call site): a
// window opened after a language switch gets the new language, and a reference taken before the
// switch stays valid.
template <typename Make>
const auto &translatedTable(Make make)
{
    static std::optional<std::decay_t<decltype(make())>> cache[2];
    auto &c = cache[translationIndex];
    if (!c)
        c.emplace(make());
    return *c;
}

} // namespace qv
