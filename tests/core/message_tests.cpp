#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "core/MessageCatalogue.h"
#include "tests/core/CommaDecimalLocale.h"

namespace kivora {
namespace {

// Any byte of a kana or kanji (U+3000 to U+9FFF: lead bytes E3 to E9).
bool HasJapanese(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0xE3 && c <= 0xE9) return true;
    return false;
}

// Every code is worded in both languages, each in its own, and has a name of its own that JSON
// and the web page can carry.
TEST(MessageCatalogue, EveryCodeHasBothWordingsAndAUniqueName) {
    std::set<std::string> names;
    for (int k = 0; k < MessageCodeCount; ++k) {
        const Message message{static_cast<MessageCode>(k), {1, 2, 3, 4}, {"a", "b", "c"}};
        const std::string name = MessageCodeName(message.Code);
        const std::string japanese = WordMessage(message, Language::Japanese);
        const std::string english = WordMessage(message, Language::English);
        EXPECT_FALSE(name.empty()) << "code " << k;
        for (char c : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " is named twice";
        EXPECT_TRUE(HasJapanese(japanese)) << name << ": " << japanese;
        EXPECT_FALSE(english.empty()) << name;
        EXPECT_FALSE(HasJapanese(english)) << name << ": " << english;
        EXPECT_EQ(english.find('{'), std::string::npos) << name << ": a place left unfilled";
        EXPECT_EQ(japanese.find('{'), std::string::npos) << name << ": a place left unfilled";
    }
}

// The spectrum window shows these texts; they are its own and may not change by a byte.
TEST(MessageCatalogue, TheSpectrumWarningsAreTheWindowsTexts) {
    const std::pair<MessageCode, const char*> cases[] = {
        {MessageCode::MaxVoltage, "最大管電圧は 150 kV です"},
        {MessageCode::MinVoltage, "最小管電圧は 30 kV です"},
        {MessageCode::MinInherent, "最小固有濾過は Al 1.0 mm です"},
        {MessageCode::TargetAngle, "ターゲット角度は 0 度より大きく 90 度以下にして下さい"},
        {MessageCode::NegativeFilter, "付加フィルタの厚さは 0 mm 以上にして下さい"},
        {MessageCode::OpaqueFilter, "フィルタが厚すぎて X 線が透過しません"},
        {MessageCode::SelfAbsorbed, "ターゲット角度が小さすぎて X 線がターゲットの外に出ません"},
        {MessageCode::NoCoefficients, "係数表が読み込まれていません"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(WordMessage({code}, Language::Japanese), text) << MessageCodeName(code);
}

// The English sentences name the bounds that were passed.
TEST(MessageCatalogue, TheEnglishNamesTheBound) {
    const std::pair<MessageCode, const char*> cases[] = {
        {MessageCode::MaxVoltage, "150 kV"},     {MessageCode::MinVoltage, "30 kV"},
        {MessageCode::MinInherent, "1.0 mm Al"}, {MessageCode::TargetAngle, "0° and at most 90°"},
        {MessageCode::NegativeFilter, "0 mm"},
    };
    for (const auto& [code, bound] : cases)
        EXPECT_NE(WordMessage({code}, Language::English).find(bound), std::string::npos)
            << MessageCodeName(code);
}

// A number is written to the decimals its sentence asks for, with a decimal point in any locale
// (the explorer runs with the user's locale).
TEST(MessageCatalogue, NumbersAreWrittenWithAPointInEveryLocale) {
    const Message below{MessageCode::Hvl1BelowReach, {2.3456}};
    const Message above{MessageCode::Hvl1AboveReach, {11.0}};
    const auto check = [&] {
        EXPECT_EQ(WordMessage(below, Language::Japanese),
                  "第1半価層が 2.346 mm Al 未満です（付加フィルタなしの管球の値）");
        EXPECT_EQ(WordMessage(above, Language::Japanese),
                  "第1半価層が 11.000 mm Al を超えています（Al 20 mm の値）");
        EXPECT_EQ(WordMessage(below, Language::English),
                  "The first half-value layer is below 2.346 mm Al (the tube with no added "
                  "filter)");
    };
    check();
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Enter()) << "localedef needs the locales package";
    check();
}

// A data file's fault is framed by the file, the path tried and the item or line, in the order
// the program has always said them.
TEST(MessageCatalogue, AFileFaultNamesTheFileThePathAndThePlace) {
    const Message energy{MessageCode::CoefficientEnergyMismatch,
                         {4, 1, 5, 2},
                         {"Mus2018.dat", "/data/Mus2018.dat", "2.01"}};
    EXPECT_EQ(WordMessage(energy, Language::Japanese),
              "係数ファイル Mus2018.dat を読み込めません。\n場所: /data/Mus2018.dat\n原因: "
              "レコード 4 の 1 番目の項目（5 行目）はエネルギー 2.0 keV のはずですが「2.01」です"
              "（レコードの順序か項目の数が違います）");
    EXPECT_EQ(WordMessage(energy, Language::English),
              "Cannot read the coefficient file Mus2018.dat.\nPath: /data/Mus2018.dat\nCause: "
              "item 1 of record 4 (line 5) should be the energy 2.0 keV but is \"2.01\" (the "
              "records are out of order or a record has too many or too few items)");

    const Message fields{MessageCode::QualityFieldCount,
                         {6, 4, 4, 3},
                         {"rqr-qualities.tsv", "/data/rqr-qualities.tsv"}};
    EXPECT_EQ(WordMessage(fields, Language::Japanese),
              "線質ファイル rqr-qualities.tsv を読み込めません。\n場所: /data/rqr-qualities.tsv\n"
              "原因: 6 行目: RQR4 の行の項目がタブ区切りで 4 個ではありません（3 個）");
    EXPECT_EQ(WordMessage(fields, Language::English),
              "Cannot read the quality file rqr-qualities.tsv.\nPath: /data/rqr-qualities.tsv\n"
              "Cause: line 6: the line of RQR4 does not have 4 tab-separated fields (it has 3)");

    const Message short_{MessageCode::CoefficientFileEndsEarly, {2100, 7}, {"t.dat", "/t.dat"}};
    EXPECT_EQ(WordMessage(short_, Language::Japanese),
              "係数ファイル t.dat を読み込めません。\n場所: /t.dat\n原因: "
              "データが途中で終わっています（2100 個の数値が必要ですが 7 個しかありません）");
}

// A message given fewer values than its sentence has places (one built by hand, or from the web
// page) still gives a sentence.
TEST(MessageCatalogue, MissingValuesLeaveTheirPlacesEmpty) {
    EXPECT_EQ(WordMessage({MessageCode::Hvl1AboveReach}, Language::English),
              "The first half-value layer is above  mm Al (behind 20 mm Al)");
    EXPECT_EQ(WordMessage({MessageCode::QualityNameWrong, {3, 3}, {"q.tsv", "/q.tsv"}},
                          Language::Japanese),
              "線質ファイル q.tsv を読み込めません。\n場所: /q.tsv\n原因: 3 行目: "
              "RQR3 のはずですが「」です");
}

TEST(LanguageOfLocale, FollowsTheFirstOfLcAllLcMessagesAndLangThatIsSet) {
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language language;
    } cases[] = {
        {nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, "C", Language::English},
        {nullptr, nullptr, "C.UTF-8", Language::English},
        {nullptr, nullptr, "en_GB.UTF-8", Language::English},
        {nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {nullptr, nullptr, "ja_JP", Language::Japanese},
        {nullptr, nullptr, "ja", Language::Japanese},
        {nullptr, nullptr, "ja.UTF-8", Language::Japanese},
        {nullptr, nullptr, "jam_JM", Language::English},  // Jamaican, not Japanese
        {"C", nullptr, "ja_JP.UTF-8", Language::English},
        {"ja_JP.UTF-8", "C", "C", Language::Japanese},
        {nullptr, "ja_JP.UTF-8", "C", Language::Japanese},
        {"", "ja_JP.UTF-8", "C", Language::Japanese},  // set but empty: not counted
        {"", "", "ja_JP.UTF-8", Language::Japanese},
        {nullptr, "C", "ja_JP.UTF-8", Language::English},
    };
    for (const auto& c : cases) {
        const auto shown = [](const char* value) { return value ? value : "(unset)"; };
        EXPECT_EQ(LanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.language)
            << shown(c.lcAll) << ' ' << shown(c.lcMessages) << ' ' << shown(c.lang);
    }
}

}  // namespace
}  // namespace kivora
