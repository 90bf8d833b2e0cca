#include "core/MessageCatalogue.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace kivora {
namespace {

// What a code's sentence stands in. The sentence of a data file's fault says which file could
// not be read, where it was looked for and then why (the code's own sentence); an item of the
// coefficient table and a line of the standard qualities are named before the fault.
enum class Frame { None, CoefficientFile, CoefficientItem, QualityFile, QualityLine };

// A sentence is a template: {N} stands for Numbers[N] as a whole number, {N.d} for Numbers[N]
// with d decimals, {tN} for Texts[N].
struct Wording {
    const char* Name;
    Frame Within;
    const char* Japanese;
    const char* English;
};

Wording WordingOf(MessageCode code) {
    using enum MessageCode;
    switch (code) {
        case MaxVoltage:
            return {"MaxVoltage", Frame::None, "最大管電圧は 150 kV です",
                    "The highest tube voltage is 150 kV"};
        case MinVoltage:
            return {"MinVoltage", Frame::None, "最小管電圧は 30 kV です",
                    "The lowest tube voltage is 30 kV"};
        case MinInherent:
            return {"MinInherent", Frame::None, "最小固有濾過は Al 1.0 mm です",
                    "The least inherent filtration is 1.0 mm Al"};
        case TargetAngle:
            return {"TargetAngle", Frame::None,
                    "ターゲット角度は 0 度より大きく 90 度以下にして下さい",
                    "Make the target angle more than 0° and at most 90°"};
        case NegativeFilter:
            return {"NegativeFilter", Frame::None, "付加フィルタの厚さは 0 mm 以上にして下さい",
                    "Make the added filters 0 mm thick or more"};
        case OpaqueFilter:
            return {"OpaqueFilter", Frame::None, "フィルタが厚すぎて X 線が透過しません",
                    "The filters are too thick: no X-rays get through"};
        case SelfAbsorbed:
            return {"SelfAbsorbed", Frame::None,
                    "ターゲット角度が小さすぎて X 線がターゲットの外に出ません",
                    "The target angle is too small: no X-rays leave the target"};
        case NoCoefficients:
            return {"NoCoefficients", Frame::None, "係数表が読み込まれていません",
                    "The coefficient table has not been read"};

        case Hvl1BelowReach:
            return {"Hvl1BelowReach", Frame::None,
                    "第1半価層が {0.3} mm Al 未満です（付加フィルタなしの管球の値）",
                    "The first half-value layer is below {0.3} mm Al (the tube with no added "
                    "filter)"};
        case Hvl1AboveReach:
            return {"Hvl1AboveReach", Frame::None,
                    "第1半価層が {0.3} mm Al を超えています（Al 20 mm の値）",
                    "The first half-value layer is above {0.3} mm Al (behind 20 mm Al)"};

        case Hvl1Missing:
            return {"Hvl1Missing", Frame::None, "第1半価層を入力して下さい",
                    "Enter the first half-value layer"};
        case Hvl1NotNumber:
            return {"Hvl1NotNumber", Frame::None, "第1半価層に数値を入力して下さい",
                    "Enter a number for the first half-value layer"};
        case Hvl1NotPositive:
            return {"Hvl1NotPositive", Frame::None, "第1半価層は 0 mm Al より大きくして下さい",
                    "The first half-value layer must be more than 0 mm Al"};
        case Hvl2NotNumber:
            return {"Hvl2NotNumber", Frame::None, "第2半価層に数値を入力して下さい",
                    "Enter a number for the second half-value layer"};
        case Hvl2NotPositive:
            return {"Hvl2NotPositive", Frame::None, "第2半価層は 0 mm Al より大きくして下さい",
                    "The second half-value layer must be more than 0 mm Al"};
        case Hvl2BelowHvl1:
            return {"Hvl2BelowHvl1", Frame::None, "第2半価層は第1半価層以上にして下さい",
                    "The second half-value layer must be at least the first"};
        case AirKermaNotNumber:
            return {"AirKermaNotNumber", Frame::None, "空気カーマに数値を入力して下さい",
                    "Enter a number for the air kerma"};
        case AirKermaNotPositive:
            return {"AirKermaNotPositive", Frame::None, "空気カーマは 0 より大きくして下さい",
                    "The air kerma must be more than 0"};
        case MasMissing:
            return {"MasMissing", Frame::None, "mAs を入力して下さい", "Enter the mAs"};
        case MasNotNumber:
            return {"MasNotNumber", Frame::None, "mAs に数値を入力して下さい",
                    "Enter a number for the mAs"};
        case MasNotPositive:
            return {"MasNotPositive", Frame::None, "mAs は 0 より大きくして下さい",
                    "The mAs must be more than 0"};
        case DistanceMissing:
            return {"DistanceMissing", Frame::None, "測定距離を入力して下さい",
                    "Enter the distance of the measurement"};
        case DistanceNotNumber:
            return {"DistanceNotNumber", Frame::None, "測定距離に数値を入力して下さい",
                    "Enter a number for the distance of the measurement"};
        case DistanceNotPositive:
            return {"DistanceNotPositive", Frame::None, "測定距離は 0 cm より大きくして下さい",
                    "The distance of the measurement must be more than 0 cm"};

        case FocusSkinDistanceNotPositive:
            return {"FocusSkinDistanceNotPositive", Frame::None,
                    "焦点–皮膚間距離は 0 cm より大きくして下さい",
                    "The focus–skin distance must be more than 0 cm"};
        case BackscatterVoltageOutside:
            return {"BackscatterVoltageOutside", Frame::None,
                    "後方散乱係数の表は管電圧 50～150 kV の範囲です（この線質は {0.1} kV）",
                    "The backscatter table covers 50–150 kV (this beam: {0.1} kV)"};
        case BackscatterHvlOutside:
            return {"BackscatterHvlOutside", Frame::None,
                    "後方散乱係数は {3.1} kV では第1半価層 {1.2}～{2.2} mm Al の線質に限ります"
                    "（この線質は {0.2} mm Al）",
                    "At {3.1} kV backscatter factors are given for a first half-value layer of "
                    "{1.2}–{2.2} mm Al (this beam: {0.2} mm Al)"};
        case BackscatterFieldOutside:
            return {
                "BackscatterFieldOutside", Frame::None,
                "照射野の一辺は後方散乱係数のある 5～35 cm にして下さい（入力は {0.1} cm）",
                "Make the side of the field 5–35 cm, where backscatter factors are given ({0.1} "
                "cm given)"};

        case ReferenceExamUnknown:
            return {"ReferenceExamUnknown", Frame::None, "この検査の診断参考レベルはありません",
                    "No reference level is given for this examination"};
        case ReferenceLevelVoltageOutside:
            return {"ReferenceLevelVoltageOutside", Frame::None,
                    "この検査の診断参考レベルは管電圧 {0.1} kV の撮影には定められていません",
                    "This examination's reference level is not set for {0.1} kV"};

        case TransmissionNotNumber:
            return {"TransmissionNotNumber", Frame::None,
                    "{0} 行目の Al 厚さと測定値に数値を入力して下さい",
                    "Enter numbers for the aluminium and the reading in row {0}"};
        case TransmissionAluminiumNegative:
            return {"TransmissionAluminiumNegative", Frame::None,
                    "{0} 行目の Al 厚さは 0 mm 以上にして下さい",
                    "The aluminium in row {0} must be 0 mm or more"};
        case TransmissionReadingNotPositive:
            return {"TransmissionReadingNotPositive", Frame::None,
                    "{0} 行目の測定値は 0 より大きくして下さい",
                    "The reading in row {0} must be more than 0"};
        case TransmissionAluminiumTwice:
            return {"TransmissionAluminiumTwice", Frame::None,
                    "{0} 行目と {1} 行目の Al 厚さが同じです",
                    "Rows {0} and {1} give the same aluminium"};
        case TransmissionRises:
            return {"TransmissionRises", Frame::None,
                    "{0} 行目の測定値が、Al の薄い {1} 行目より大きくなっています",
                    "The reading in row {0} is higher than that in row {1}, behind less aluminium"};
        case TransmissionOpenMissing:
            return {"TransmissionOpenMissing", Frame::None,
                    "Al 0 mm の測定値を入力して下さい（透過率の基準です）",
                    "Enter the reading with 0 mm Al: the others are taken relative to it"};
        case TransmissionAboveHalf:
            return {"TransmissionAboveHalf", Frame::None,
                    "測定値が Al 0 mm の半分まで下がっていないため、第1半価層を求められません"
                    "（最小の透過率 {0.3}）",
                    "The readings never fall to half of that with 0 mm Al, so they give no first "
                    "half-value layer (lowest transmission {0.3})"};

        case CoefficientFileIsFolder:
            return {"CoefficientFileIsFolder", Frame::CoefficientFile,
                    "ファイルではなくフォルダです", "it is a folder, not a file"};
        case CoefficientFileMissing:
            return {"CoefficientFileMissing", Frame::CoefficientFile, "ファイルがありません",
                    "there is no such file"};
        case CoefficientFileNotReadable:
            return {"CoefficientFileNotReadable", Frame::CoefficientFile,
                    "ファイルを開けません（読み取りが許可されていない可能性があります）",
                    "the file cannot be opened (reading it may not be allowed)"};
        case CoefficientFileReadFailed:
            return {"CoefficientFileReadFailed", Frame::CoefficientFile,
                    "ファイルの読み取り中にエラーが起きました",
                    "an error occurred while the file was read"};
        case CoefficientFileEndsEarly:
            return {"CoefficientFileEndsEarly", Frame::CoefficientFile,
                    "データが途中で終わっています（{0} 個の数値が必要ですが {1} 個しかありません）",
                    "the data end too soon ({0} numbers are needed but there are only {1})"};
        case CoefficientItemEmpty:
            return {"CoefficientItemEmpty", Frame::CoefficientItem, "が空です", " is empty"};
        case CoefficientItemTooLong:
            return {"CoefficientItemTooLong", Frame::CoefficientItem,
                    "が長すぎて数値ではありません", " is too long to be a number"};
        case CoefficientItemNotNumber:
            return {"CoefficientItemNotNumber", Frame::CoefficientItem,
                    "が数値ではありません: 「{t2}」", " is not a number: \"{t2}\""};
        case CoefficientItemNotFinite:
            return {"CoefficientItemNotFinite", Frame::CoefficientItem,
                    "が有限の数値ではありません: 「{t2}」", " is not a finite number: \"{t2}\""};
        case CoefficientEnergyMismatch:
            return {"CoefficientEnergyMismatch", Frame::CoefficientItem,
                    "はエネルギー {3.1} keV のはずですが「{t2}」です"
                    "（レコードの順序か項目の数が違います）",
                    " should be the energy {3.1} keV but is \"{t2}\" (the records are out of "
                    "order or a record has too many or too few items)"};
        case CoefficientNotPositive:
            return {"CoefficientNotPositive", Frame::CoefficientItem,
                    "は正の係数のはずですが「{t2}」です",
                    " should be a positive coefficient but is \"{t2}\""};
        case CoefficientRatioOutOfRange:
            return {"CoefficientRatioOutOfRange", Frame::CoefficientItem,
                    "の水の係数「{t2}」と空気の係数の比が数値の範囲を超えます",
                    ": the ratio of the water coefficient \"{t2}\" to the air coefficient is "
                    "beyond the range of numbers"};

        case QualityFileIsFolder:
            return {"QualityFileIsFolder", Frame::QualityFile, "ファイルではなくフォルダです",
                    "it is a folder, not a file"};
        case QualityFileMissing:
            return {"QualityFileMissing", Frame::QualityFile, "ファイルがありません",
                    "there is no such file"};
        case QualityFileNotReadable:
            return {"QualityFileNotReadable", Frame::QualityFile,
                    "ファイルを開けません（読み取りが許可されていない可能性があります）",
                    "the file cannot be opened (reading it may not be allowed)"};
        case QualityFileReadFailed:
            return {"QualityFileReadFailed", Frame::QualityFile,
                    "ファイルの読み取り中にエラーが起きました",
                    "an error occurred while the file was read"};
        case QualityHeaderMissing:
            return {"QualityHeaderMissing", Frame::QualityFile, "見出しの行がありません",
                    "there is no header line"};
        case QualityFileEndsEarly:
            return {"QualityFileEndsEarly", Frame::QualityFile,
                    "線質が途中で終わっています（RQR{0} がありません）",
                    "the qualities end too soon (RQR{0} is missing)"};
        case QualityHeaderWrong:
            return {"QualityHeaderWrong", Frame::QualityLine, "見出しの行が違います",
                    "the header line is not the expected one"};
        case QualityLineAfterLast:
            return {"QualityLineAfterLast", Frame::QualityLine, "RQR10 の後に行があります",
                    "there is a line after RQR10"};
        case QualityFieldCount:
            return {"QualityFieldCount", Frame::QualityLine,
                    "RQR{1} の行の項目がタブ区切りで {2} 個ではありません（{3} 個）",
                    "the line of RQR{1} does not have {2} tab-separated fields (it has {3})"};
        case QualityNameWrong:
            return {"QualityNameWrong", Frame::QualityLine, "RQR{1} のはずですが「{t2}」です",
                    "should be RQR{1} but is \"{t2}\""};
        case QualityNotNumber:
            return {"QualityNotNumber", Frame::QualityLine, "RQR{1} の値に数値でないものがあります",
                    "a value of RQR{1} is not a number"};
        case QualityVoltageOutOfRange:
            return {"QualityVoltageOutOfRange", Frame::QualityLine,
                    "RQR{1} の管電圧が 30 kV から 150 kV の範囲にありません",
                    "the tube voltage of RQR{1} is not from 30 kV to 150 kV"};
        case QualityHvl1NotPositive:
            return {"QualityHvl1NotPositive", Frame::QualityLine,
                    "RQR{1} の第1半価層が 0 mm Al より大きくありません",
                    "the first half-value layer of RQR{1} is not more than 0 mm Al"};
        case QualityHomogeneityOutOfRange:
            return {"QualityHomogeneityOutOfRange", Frame::QualityLine,
                    "RQR{1} の均等度が 0 より大きく 1 以下の範囲にありません",
                    "the homogeneity coefficient of RQR{1} is not more than 0 and at most 1"};
        case NoReferenceQualities:
            return {"NoReferenceQualities", Frame::None, "基準線質が読み込まれていません",
                    "The standard qualities have not been read"};
    }
    return {"", Frame::None, "", ""};
}

// What a frame puts before the code's own sentence.
std::string FrameTemplate(Frame frame, Language language) {
    const bool japanese = language == Language::Japanese;
    const auto file = [&](const char* kindJa, const char* kindEn) {
        return japanese ? std::string(kindJa) + " {t0} を読み込めません。\n場所: {t1}\n原因: "
                        : "Cannot read the " + std::string(kindEn) + " {t0}.\nPath: {t1}\nCause: ";
    };
    switch (frame) {
        case Frame::None:
            return {};
        case Frame::CoefficientFile:
            return file("係数ファイル", "coefficient file");
        case Frame::CoefficientItem:
            return file("係数ファイル", "coefficient file") +
                   (japanese ? "レコード {0} の {1} 番目の項目（{2} 行目）"
                             : "item {1} of record {0} (line {2})");
        case Frame::QualityFile:
            return file("線質ファイル", "quality file");
        case Frame::QualityLine:
            return file("線質ファイル", "quality file") + (japanese ? "{0} 行目: " : "line {0}: ");
    }
    return {};
}

// printf's decimal point follows LC_NUMERIC; the message's is always '.'.
std::string Decimal(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    const std::string_view point = std::localeconv()->decimal_point;
    if (point != ".")
        if (const std::size_t at = out.find(point); at != std::string::npos)
            out.replace(at, point.size(), ".");
    return out;
}

std::string Number(double value, int decimals) {
    if (decimals < 0 && value == std::floor(value) && std::abs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    return Decimal(value, decimals < 0 ? 6 : decimals);
}

// Fills the template's places from the message; a place that the message has no value for is
// left empty.
std::string Fill(std::string_view text, const Message& message) {
    std::string out;
    while (!text.empty()) {
        const std::size_t open = text.find('{');
        const std::size_t close = text.find('}', open);
        if (open == std::string_view::npos || close == std::string_view::npos) break;
        out += text.substr(0, open);
        std::string_view place = text.substr(open + 1, close - open - 1);
        text.remove_prefix(close + 1);
        const bool isText = place.starts_with('t');
        if (isText) place.remove_prefix(1);
        const std::size_t dot = place.find('.');
        const std::size_t index = std::stoul(std::string(place.substr(0, dot)));
        if (isText) {
            if (index < message.Texts.size()) out += message.Texts[index];
        } else if (index < message.Numbers.size()) {
            const int decimals =
                dot == std::string_view::npos ? -1 : std::stoi(std::string(place.substr(dot + 1)));
            out += Number(message.Numbers[index], decimals);
        }
    }
    out += text;
    return out;
}

}  // namespace

std::string WordMessage(const Message& message, Language language) {
    const Wording wording = WordingOf(message.Code);
    const char* own = language == Language::Japanese ? wording.Japanese : wording.English;
    return Fill(FrameTemplate(wording.Within, language) + own, message);
}

Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value == nullptr || *value == '\0') continue;
        const std::string_view name = value;
        const bool japanese =
            name.starts_with("ja") &&
            (name.size() == 2 || std::string_view("_.@").find(name[2]) != std::string_view::npos);
        return japanese ? Language::Japanese : Language::English;
    }
    return Language::English;
}

const char* MessageCodeName(MessageCode code) { return WordingOf(code).Name; }

}  // namespace kivora
