#pragma once
// What a chart's context menu does with the chart: copy it, save it as a PNG at twice its
// resolution, save the spectrum it shows as CSV. Files are written whole or not at all; where one
// cannot be written the user is told why and nothing else changes.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "charts/ChartSeams.h"
#include "core/SpectrumQuantity.h"

class QWidget;

namespace kivora {

class ChartSurface;

// The image the surface keeps, as drawn so far, to the clipboard.
void CopyChartImage(ChartSurface& surface);

// The name, without its suffix, that the save dialogs suggest for a chart of the quantity.
const char* SuggestedFileName(SpectrumQuantity quantity);
// Asks for a file name and writes Render(2) as a PNG that keeps the surface's printed size.
// The picture is taken when the item is chosen, before the dialog opens.
void SaveChartImage(ChartSurface& surface);
// Asks for a file name and writes SpectrumCsv of the spectrum the surface last drew.
void SaveChartData(ChartSurface& surface);

// UTF-8 with a byte order mark (without it spreadsheets in a Japanese setting read the file as
// Shift_JIS), a header row naming the energy and the quantity with their units as kivora-calc
// names its columns (core/BinColumns.h), then one row for
// each of bins 1 to 300 — bin 1 too, though the chart leaves it out — with the energy in keV and
// the value, both in the shortest C-locale notation that reads back to the same double. Lines
// end in LF.
std::string SpectrumCsv(const ShownSpectrum& spectrum);

// One column of SpectraCsv: the values of bins 1 to 300 and what the header adds to the
// quantity's column name (nothing when empty).
struct NamedSpectrum {
    std::string name;
    Bins values;
};
// As SpectrumCsv, with one value column per spectrum, each headed by the quantity's column name, a
// space and the spectrum's name (quoted when it holds a comma or a quote).
std::string SpectraCsv(SpectrumQuantity quantity, const std::vector<NamedSpectrum>& spectra);

// The image as PNG bytes, marked with twice its dots per metre: for an image drawn at twice the
// resolution, so that it keeps the printed size of the chart on the screen. Empty when the image
// cannot be encoded.
QByteArray PngAtTwiceDensity(QImage image);

// Asks for a file name — request.suggestedPath is a file name, offered in the folder last saved
// to in this run — and writes `bytes` there with WriteWholeFile; a failure is shown to the user.
void SaveWithDialog(QWidget& origin, SaveRequest request, const QByteArray& bytes);

// Writes `bytes` to a temporary file beside `path` that replaces `path` only once it is complete.
// On failure nothing under `path` has changed and the result is the message for the user.
std::optional<QString> WriteWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace kivora
