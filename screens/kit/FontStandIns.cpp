#include "screens/kit/FontStandIns.h"

#include <QApplication>
#include <cmath>

#include "charts/GreekFace.h"
#include "charts/LayoutScale.h"

namespace kivora {
namespace {

constexpr char kJapaneseFallback[] = "Noto Sans CJK JP";
constexpr char kRoundedJapanese[] = "MotoyaLMaru";

}  // namespace

void InstallFontStandIns() {
    // The rounded gothic's Latin letters, digits and punctuation are proportional. MotoyaLMaru,
    // the only rounded Japanese font with kanji in Debian, sets them full half-em wide, as if
    // typewritten ("0. 5", "1. 602"), and left runs of blank behind short texts. Quicksand
    // Medium, rounded and of about the same stroke weight, gives them; MotoyaLMaru gives the
    // Japanese, which Quicksand lacks. Quicksand has no Greek either, and MotoyaLMaru's ψ looks
    // like its φ: the Greek face comes between them, and of the rounded texts' letters it gives
    // the Greek alone.
    QFont::insertSubstitutions(
        kRoundedGothic, {"Quicksand Medium", kGreekFace, kRoundedJapanese, kJapaneseFallback});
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
    font.setPixelSize(ScaledPixels(points * 96.0 / 72.0));
    // Always set: a width left unset is inherited from the parent widget's font.
    font.setStretch(QFont::Unstretched);
    return font;
}

QFont LayoutFont(const QFont& font) {
    if (font.family() != QString::fromUtf8(kRoundedGothic)) return font;
    QFont layout = font;
    layout.setFamilies({QString::fromLatin1(kRoundedJapanese)});
    return layout;
}

}  // namespace kivora
