#pragma once
// A label that exponents and subscripts may be laid over, in runs of blanks that its text leaves
// for them. It can space its characters one by one where its overlays need room (FitToOverlays):
// the text after a space added moves right, the glyphs keep their widths.

#include <QLabel>
#include <map>

namespace kivora {

class OverlaidLabel final : public QLabel {
    Q_OBJECT

  public:
    OverlaidLabel(const QString& text, QWidget* parent);

    // Adds `extra` pixels before character `index` (index == text length: after the text). The
    // label keeps its size until adjustSize().
    void WidenBefore(int index, double extra);

    // Where character `index` of the text begins, in pixels from the left of the contents, with
    // the spaces added; index == text length gives the end of the text.
    double CharacterLeft(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool Widened() const { return !widened_.empty() && text() == widenedText_; }

    std::map<int, double> widened_;  // character index → pixels added before it
    QString widenedText_;            // the text the spaces were added to
};

// Gives the short labels laid over `label` (its siblings) room in its text, where one of them
// would touch a character of it: the font of the label is condensed a little where the text
// before an overlay reaches under it, its characters are spaced where the text stops short of an
// exponent or subscript (which belong to the text just before them), and each overlay's run of
// blanks is widened until the text after it clears it. The stand-in fonts have other widths than
// the fonts the layout was drawn with, and no single width fits every label: the same text
// between two overlays spans 130 px on the step 3 introduction and 123 px on the kerma note.
// Overlays and the label's start keep their places.
void FitToOverlays(OverlaidLabel& label);

}  // namespace kivora
