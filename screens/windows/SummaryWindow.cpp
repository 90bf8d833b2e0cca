#include "screens/windows/SummaryWindow.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

#include "charts/ChartSurface.h"
#include "screens/kit/FontStandIns.h"

namespace kivora {
namespace {

// The five columns, in the order of the quantities: photon fluence, energy fluence, air kerma,
// exposure, water absorbed dose.
constexpr const char* kTotalLabels[SummaryQuantityCount] = {"Label20", "Label21", "Label22",
                                                            "Label23", "Label24"};
constexpr const char* kInputBoxes[SummaryQuantityCount] = {"Text6", "Text7", "Text8", "Text9",
                                                           "Text10"};

constexpr TwipRect OptionPlace(int top) { return {240, top, 3255, 360}; }
constexpr TwipRect ColumnBox(int column, int top, int height) {
    return {1680 + 2040 * column, top, 1695, height};
}

constexpr ControlRow TotalLabel(int column) {
    return {.name = kTotalLabels[column],
            .place = ColumnBox(column, 6480, 495),
            .text = kTotalLabels[column],
            .font = {kTimesNewRoman, 15.75},
            .colour = kBlue,
            .border = true,
            .align = TextAlign::Centre};
}

constexpr ControlRow InputBox(int column) {
    return {.kind = ControlKind::TextBox,
            .name = kInputBoxes[column],
            .place = ColumnBox(column, 7560, 525),
            .text = kInputBoxes[column],
            .font = {kTimesNewRoman, 15.75},
            .align = TextAlign::Centre};
}

constexpr ControlRow ColumnText(const char* name, TwipPoint at, const char* text, FontSpec font) {
    return {.name = name, .place = {at.x, at.y}, .text = text, .font = font};
}

constexpr FontSpec kColumnFont{kRoundedGothic, 12};
constexpr FontSpec kUnitFont{kTimesNewRoman, 14.25};
constexpr FontSpec kExponentFont{kTimesNewRoman, 9.75};
constexpr FontSpec kOptionFont{kMeiryo, 11.25};
constexpr FontSpec kNoteFont{kMeiryo, 14.25};

constexpr ControlRow kControls[] = {
    {.name = "Label18",
     .place = {2400, 120},
     .text = "このＸ線束の “量” の 相互関係 のまとめ",
     .font = {kMeiryo, 15.75},
     .colour = kBlue},
    {.kind = ControlKind::Chart,
     .name = "Picture3",
     .place = {1080, 600, 8175, 4335},
     .font = {kMsPGothic, 15.75}},
    {.kind = ControlKind::OptionFrame,
     .name = "Frame1",
     .place = {9600, 360, 3615, 3135},
     .text = "スペクトル縦軸の物理量",
     .font = {kRoundedGothic, 12}},
    {.kind = ControlKind::OptionButton,
     .name = "Option1",
     .container = "Frame1",
     .place = OptionPlace(480),
     .text = "フルエンス（光子数）",
     .font = kOptionFont},
    {.kind = ControlKind::OptionButton,
     .name = "Option2",
     .container = "Frame1",
     .place = OptionPlace(1080),
     .text = "エネルギーフルエンス",
     .font = kOptionFont},
    {.kind = ControlKind::OptionButton,
     .name = "Option3",
     .container = "Frame1",
     .place = OptionPlace(1680),
     .text = "空気カーマ",
     .font = kOptionFont},
    // Air kerma stands for the exposure and the absorbed dose in air too.
    {.name = "Label16",
     .container = "Frame1",
     .place = {480, 2040},
     .text = "（照射線量，空気吸収線量）",
     .font = kOptionFont},
    {.kind = ControlKind::OptionButton,
     .name = "Option4",
     .container = "Frame1",
     .place = OptionPlace(2520),
     .text = "水吸収線量",
     .font = kOptionFont},
    {.kind = ControlKind::CommandButton,
     .name = "Command1",
     .place = {10080, 3600, 2655, 615},
     .text = "スペクトル描画",
     .font = {kMeiryo, 14.25}},
    {.kind = ControlKind::CommandButton,
     .name = "Command7",
     .place = {10080, 4440, 2655, 615},
     .text = "終 了",
     .font = {kMeiryo, 15.75}},
    {.kind = ControlKind::PictureArea,
     .name = "Picture4",
     .place = {12600, 5280, 480, 480},
     .background = kWhite,
     .tooltip = "　触るな！　",
     .picture = "small-picture.svg"},
    {.kind = ControlKind::Shape,
     .name = "Shape1",
     .place = {1200, 5520, 10815, 4695},
     .colour = kBlack,
     .shape = ShapeForm::RoundedRectangle,
     .lineWidth = 2},
    // The heading is set into the top edge of the frame: a strip in the window's colour hides
    // the edge behind it.
    {.name = "Label19", .place = {4080, 5400, 4815, 255}, .opaque = true},
    {.name = "Label17",
     .place = {4320, 5400},
     .text = "これらの“量”は比例関係にある",
     .font = {kRoundedGothic, 14.25},
     .colour = kBlue,
     .opaque = true},
    ColumnText("Label1", {1920, 6120}, "フルエンス", kColumnFont),
    ColumnText("Label3", {3960, 5835}, "エネルギー", kColumnFont),
    ColumnText("Label2", {3960, 6120}, "フルエンス", kColumnFont),
    ColumnText("Label4", {6000, 5835}, "空気カーマ", kColumnFont),
    ColumnText("Label5", {5760, 6120}, "( 空気吸収線量 )", kColumnFont),
    ColumnText("Label6", {8160, 6120}, "照射線量", kColumnFont),
    ColumnText("Label7", {10080, 6120}, "水吸収線量", kColumnFont),
    TotalLabel(0),
    TotalLabel(1),
    TotalLabel(2),
    TotalLabel(3),
    TotalLabel(4),
    {.kind = ControlKind::Line, .name = "Line1", .place = {3360, 6720}, .to = {3720, 6720}},
    {.kind = ControlKind::Line, .name = "Line2", .place = {5400, 6720}, .to = {5760, 6720}},
    {.kind = ControlKind::Line, .name = "Line3", .place = {7440, 6720}, .to = {7800, 6720}},
    {.kind = ControlKind::Line, .name = "Line4", .place = {9480, 6720}, .to = {9840, 6720}},
    ColumnText("Label8", {2280, 7080}, "cm", kUnitFont),
    ColumnText("Label9", {2640, 7080}, "-2", kExponentFont),
    ColumnText("Label11", {4080, 7080}, "keV/cm", kUnitFont),
    // Two pixels right of its nominal 4965, clear of the stand-in's "m".
    ColumnText("Label12", {4995, 7080}, "2", kExponentFont),
    ColumnText("Label13", {6480, 7080}, "Gy", kUnitFont),
    ColumnText("Label15", {8400, 7080}, "C/kg", kUnitFont),
    ColumnText("Label14", {10560, 7080}, "Gy", kUnitFont),
    InputBox(0),
    InputBox(1),
    InputBox(2),
    InputBox(3),
    InputBox(4),
    {.kind = ControlKind::Line,
     .name = "Line5",
     .place = {3360, 7800},
     .to = {9840, 7800},
     .sendToBack = true},
    ColumnText("Label10", {3600, 8160}, "任意の ”量” に 任意値を入力し Enter を押すと、",
               kNoteFont),
    ColumnText("Label27", {3720, 8520}, "その値に対応するすべての”量”が算出できる", kNoteFont),
    {.name = "Label25",
     .place = {2400, 9120},
     .text = "電離箱線量計で実測した 空気カーマ（もしくは照射線量）から",
     .font = kNoteFont,
     .colour = kBlue},
    {.name = "Label26",
     .place = {3360, 9480},
     .text = "他の ”量” を求めるのが実際的な手順である",
     .font = kNoteFont,
     .colour = kBlue},
};

}  // namespace

SummaryWindow::SummaryWindow(Session& session)
    : TableWindow(session, {.name = kName,
                            .caption = "Kivora - まとめ",
                            .outer = {13575, 10605},
                            .controls = kControls}) {
    for (int column = 0; column < SummaryQuantityCount; ++column) {
        inputs_[column] = Find<QLineEdit>(kInputBoxes[column]);
        inputs_[column]->installEventFilter(this);
    }
    beamQualityItem_ = Find<ChartSurface>("Picture3")->AddContextAction("線質を表示…");
    connect(beamQualityItem_, &QAction::triggered, this,
            [this] { emit this->beamQualityRequested(); });
    beamQualityItem_->setVisible(false);
}

void SummaryWindow::OfferBeamQuality(bool offered) { beamQualityItem_->setVisible(offered); }

// A click into an input box empties it, ready for a new value (moving in with the keyboard does
// not); Enter, from either key and whatever the modifiers, converts the value typed into it.
bool SummaryWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find(inputs_.begin(), inputs_.end(), watched);
    if (found == inputs_.end()) return TableWindow::eventFilter(watched, event);
    QLineEdit* box = *found;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && box->rect().contains(mouse->position().toPoint()))
            box->clear();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Press(box->objectName().toStdString());
            return true;
        }
    }
    return TableWindow::eventFilter(watched, event);
}

}  // namespace kivora
