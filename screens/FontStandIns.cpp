#include "screens/FontStandIns.h"

#include <QApplication>
#include <cmath>

namespace kivora {
namespace {

constexpr char kJapaneseFallback[] = "Noto Sans CJK JP";

// The stand-in for the rounded gothic is MotoyaLMaru, the only rounded Japanese font with kanji
// in Debian. Its Latin letters, digits and blanks are full half-em wide, wider than those of the
// proportional original, so texts ran past the small super- and subscript labels laid over
// their gaps (the "cm" of the spectrum screen's Label25 reached x = 612 px where its exponent
// stands at 600 px). Condensed to 96 % both of that label's overlays fall into their gaps, as
// do more of the other windows' overlays than at full width or with Noto Sans CJK JP, whose
// narrow blanks close the gaps.
constexpr int kRoundedGothicStretch = 96;

}  // namespace

void InstallFontStandIns() {
    QFont::insertSubstitutions(kRoundedGothic, {"MotoyaLMaru", kJapaneseFallback});
    // Meiryo's Latin letters and blanks are Verdana-like; so are DejaVu Sans's, which give them,
    // while Noto Sans CJK JP gives the Japanese. Noto's own blanks, 0.22 em, are too narrow:
    // the overview's subscripts "a,col" ran into the text after their runs of blanks.
    QFont::insertSubstitutions(kMeiryo, {"DejaVu Sans", kJapaneseFallback});
    // The IPA fonts share the advance widths of the MS fonts they replace, so texts keep their
    // lengths and the labels laid over their blanks stay in place.
    QFont::insertSubstitutions(kMsPGothic, {"IPAPGothic", kJapaneseFallback});
    QFont::insertSubstitutions(kMsGothic, {"IPAGothic", kJapaneseFallback});
    QFont::insertSubstitutions(kMsMincho, {"IPAMincho", kJapaneseFallback});
    QFont::insertSubstitutions(kMsPMincho, {"IPAPMincho", kJapaneseFallback});
    QFont::insertSubstitutions(kTimesNewRoman, {"Liberation Serif"});
    // Qt's own default is DejaVu Sans, which borrows Japanese glyphs of other widths.
    QApplication::setFont(PointFont(kMsPGothic, 9));
}

QFont PointFont(const QString& family, double points) {
    QFont font(family);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    // Always set: a width left unset is inherited from the parent widget's font, and would
    // condense every other family on a window whose own font is the rounded gothic.
    font.setStretch(family == QString::fromUtf8(kRoundedGothic) ? kRoundedGothicStretch
                                                                : int(QFont::Unstretched));
    return font;
}

}  // namespace kivora
