#pragma once
// A label that exponents, subscripts and other short texts may be laid over, in runs of blanks
// that its text leaves for them. It can move the text after a run (FitToOverlays): the text
// after the run moves left or right, the glyphs keep their widths.

#include <QLabel>
#include <map>

namespace kivora {

class OverlaidLabel final : public QLabel {
    Q_OBJECT

  public:
    OverlaidLabel(const QString& text, QWidget* parent);

    // Moves the text from character `index` on by `extra` pixels (negative: to the left, over
    // the blanks before it). The label keeps its size until adjustSize().
    void ShiftFrom(int index, double extra);

    // Where character `index` of the text begins, in pixels from the left of the contents, with
    // the moves added; index == text length gives the end of the text.
    double CharacterLeft(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool Shifted() const { return !shifts_.empty() && text() == shiftedText_; }

    std::map<int, double> shifts_;  // character index → pixels added before it
    QString shiftedText_;           // the text the moves were made in
};

// Where the label draws its text's baseline, in pixels from its own top: centred vertically as
// QLabel centres it, with the line as high as every font that draws part of it makes it.
double TextBaseline(const QLabel& label);

// Sets the short texts and boxes laid over `label` (its siblings) to the text they belong to.
// The twips place them for the advances of the fonts the layout was drawn with; the stand-ins'
// advances differ (the rounded gothic's Latin is proportional here, half-width there), so each
// overlay is found the run of blanks it was placed in by those advances (LayoutFont) and then:
// - an exponent or subscript (a short text with a letter or digit, smaller than the label's)
//   moves to stand just after the ink before its run, and a subscript lowers below the line's
//   baseline where its place leaves it on or above it;
// - any other overlay (a sign, a symbol, a box) keeps its distance from that ink, as laid out;
// - the text after the run closes up to the overlay: a blank after it (after a box, as much room
//   as before it), none before a closing bracket, a slash or a comma.
// Overlays beyond the end of the text move only when they are exponents or subscripts: the
// other controls of a row keep their places. The overlays of one run move together.
void FitToOverlays(OverlaidLabel& label);

}  // namespace kivora
