#include "charts/GreekFace.h"

#include <algorithm>

namespace kivora {
namespace {

bool IsGreek(QChar c) { return c.script() == QChar::Script_Greek; }

}  // namespace

bool HasGreek(const QString& text) { return std::any_of(text.begin(), text.end(), IsGreek); }

std::vector<TextRun> GreekRuns(const QString& text, const QFont& font) {
    QFont greek = font;
    greek.setFamilies(QStringList{QString::fromLatin1(kGreekFace)});
    std::vector<TextRun> runs;
    for (qsizetype begin = 0; begin < text.size();) {
        const bool inGreek = IsGreek(text[begin]);
        qsizetype end = begin + 1;
        while (end < text.size() && IsGreek(text[end]) == inGreek) ++end;
        runs.push_back({text.mid(begin, end - begin), inGreek ? greek : font});
        begin = end;
    }
    return runs;
}

}  // namespace kivora
