// kivora-calc run as a process: its JSON and CSV, its messages and its exit status; and its
// manual page against what it does.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "core/Coefficients.h"
#include "core/EntranceSurface.h"
#include "core/HvlMatch.h"
#include "core/MessageCatalogue.h"
#include "core/ReferenceLevels.h"
#include "core/ReferenceQualities.h"
#include "core/Sha256.h"
#include "core/Spectrum.h"
#include "core/TubeOutput.h"
#include "core/WholeChain.h"

namespace kivora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
    int status = -1;  // -1 when killed by a signal
    int signal = 0;
    std::string out, err;
    json Json() const { return json::parse(out); }
};

std::string Slurp(const fs::path& path) {
    std::ostringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    return parts;
}

// A folder of its own for one run's output, removed however the run ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        static int count = 0;
        path_ = fs::temp_directory_path() /
                ("kivora-calc-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// Where a run's standard output goes. ClosedPipe: a pipe whose reader has gone, with SIGPIPE
// ignored by the parent as some shells and test runners do.
enum class Output { File, Closed, Full, ClosedPipe };

struct Invocation {
    std::vector<std::string> args;
    fs::path program = KIVORA_CALC;
    fs::path folder = {};  // the working directory; empty: this test's own
    Output output = Output::File;
    std::optional<std::string> input = {};  // standard input; none: this test's own
    // The locale variables of the run, which choose the language of its messages; none of this
    // test's own is passed on.
    std::vector<std::string> locale = {"LANG=C"};
};

const std::vector<std::string> Japanese = {"LANG=ja_JP.UTF-8"};

// This process's environment with the run's locale variables instead of its own.
std::vector<std::string> RunEnvironment(const std::vector<std::string>& locale) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view v = *variable;
        if (!v.starts_with("LC_ALL=") && !v.starts_with("LC_MESSAGES=") && !v.starts_with("LANG="))
            variables.emplace_back(v);
    }
    variables.insert(variables.end(), locale.begin(), locale.end());
    return variables;
}

// The message as kivora-calc words it in a Japanese locale.
std::string Ja(const Message& message) { return WordMessage(message, Language::Japanese); }

// Runs kivora-calc with exactly these arguments (no shell in between) and waits for it; its
// standard output and error go through files, so neither can fill up and stall it.
Outcome RunCalcWith(const Invocation& run) {
    const ScratchFolder scratch;
    const std::string out = (scratch.Path() / "out").string();
    const std::string err = (scratch.Path() / "err").string();
    const std::string in = (scratch.Path() / "in").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (run.input) {
        std::ofstream(in, std::ios::binary) << *run.input;
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    }
    int pipeEnds[2] = {-1, -1};
    if (run.output == Output::ClosedPipe) {
        if (::pipe(pipeEnds) != 0) ADD_FAILURE() << "no pipe";
        ::close(pipeEnds[0]);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    } else if (run.output == Output::Closed)
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                         run.output == Output::Full ? "/dev/full" : out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!run.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, run.folder.c_str());
    std::vector<std::string> words{run.program.string()};
    words.insert(words.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = RunEnvironment(run.locale);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    Outcome outcome;
    pid_t pid = 0;
    // An ignored signal stays ignored across exec: the child starts with SIGPIPE ignored.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const int spawned =
        posix_spawn(&pid, run.program.c_str(), &actions, nullptr, argv.data(), envp.data());
    std::signal(SIGPIPE, previous);
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] != -1) ::close(pipeEnds[1]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "kivora-calc did not run: " << std::strerror(spawned);
        return outcome;
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (run.output == Output::File) outcome.out = Slurp(out);
    outcome.err = Slurp(err);
    return outcome;
}
Outcome RunCalc(const std::vector<std::string>& args) { return RunCalcWith(Invocation{args}); }
Outcome RunCalcJa(const std::vector<std::string>& args) {
    return RunCalcWith(Invocation{.args = args, .locale = Japanese});
}

TEST(KivoraCalc, DefaultsAreThoseOfTheSpectrumWindowAndTotalsMatchTheLibrary) {
    const Outcome run = RunCalc({});
    ASSERT_EQ(run.status, 0) << run.err;
    const json j = run.Json();
    EXPECT_EQ(j["conditions"],
              json::parse(R"({"TubeVoltage":100.0,"TargetAngle":12.0,"InherentFiltration":2.5,
                              "AddedAluminium":0.0,"AddedCopper":0.0,"Rectification":1})"));
    EXPECT_EQ(j["warnings"], json::array());

    CoefficientLoad load = LoadCoefficients();
    ASSERT_EQ(load.Error, std::nullopt);
    QuantityState s;
    s.Coefficients = std::move(load.Table);
    s.Rectification = Waveform::ConstantPotential;
    const ChainOutcome library = RunWholeChain(s, {});
    ASSERT_EQ(library.Rejection, std::nullopt);
    // The printed numbers read back to the very same doubles.
    const json& t = j["totals"];
    EXPECT_EQ(t["TotalFluence"].get<double>(), 1e8);
    EXPECT_EQ(t["TotalEnergyFluence"].get<double>(), s.TotalEnergyFluence);
    EXPECT_EQ(t["TotalAirKerma"].get<double>(), s.TotalAirKerma);
    EXPECT_EQ(t["Exposure"].get<double>(), s.Exposure);
    EXPECT_EQ(t["TotalWaterDose"].get<double>(), s.TotalWaterDose);
    EXPECT_EQ(t["PlotMax"].get<double>(), library.SpectrumPlotMax);
    EXPECT_EQ(t["NormFactor"].get<double>(), s.NormFactor);
    EXPECT_EQ(j["formatted"]["TotalFluence"], "1.000E+08");
    EXPECT_EQ(j["formatted"]["TotalAirKerma"].get<std::string>().size(), 9u);
    EXPECT_FALSE(j.contains("scaled"));
    EXPECT_FALSE(j.contains("bins"));
}

TEST(KivoraCalc, BeamQualityIsThatOfADiagnosticBeam) {
    // 100 kV, 2.5 mm Al, constant potential: mean energy about 50 keV; first HVL a few mm Al
    // and smaller than the second; homogeneity coefficient below 1.
    const json beam = RunCalc({}).Json()["beam"];
    EXPECT_GT(beam["MeanEnergy"].get<double>(), 40);
    EXPECT_LT(beam["MeanEnergy"].get<double>(), 60);
    const double hvl1 = beam["HVL1"], hvl2 = beam["HVL2"];
    EXPECT_GT(hvl1, 2.0);
    EXPECT_LT(hvl1, 5.0);
    EXPECT_GT(hvl2, hvl1);
    EXPECT_DOUBLE_EQ(beam["HomogeneityCoefficient"].get<double>(), hvl1 / hvl2);
    // That of a monoenergetic beam with this HVL1: below the mean energy, as the soft part of
    // the spectrum counts for more in the first half-value layer.
    EXPECT_GT(beam["EffectiveEnergy"].get<double>(), 25);
    EXPECT_LT(beam["EffectiveEnergy"].get<double>(), beam["MeanEnergy"].get<double>());
    EXPECT_EQ(std::round(hvl1 * 1000) / 1000, hvl1) << "to 0.001 mm";

    // Added copper hardens the beam: higher mean energy and HVL, more homogeneous.
    const json hard = RunCalc({"--cu", "0.3"}).Json()["beam"];
    EXPECT_GT(hard["MeanEnergy"].get<double>(), beam["MeanEnergy"].get<double>());
    EXPECT_GT(hard["HVL1"].get<double>(), hvl1);
    EXPECT_GT(hard["HomogeneityCoefficient"].get<double>(),
              beam["HomogeneityCoefficient"].get<double>());
    EXPECT_GT(hard["EffectiveEnergy"].get<double>(), beam["EffectiveEnergy"].get<double>());
}

TEST(KivoraCalc, CorrectionsAreListedInOrderWithTheirReplacementTexts) {
    const Outcome run = RunCalcJa({"--kv", "200", "--inherent", "0.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json j = run.Json();
    EXPECT_EQ(j["warnings"], json::parse(R"([
        {"field": "TubeVoltage", "code": "MaxVoltage", "text": "最大管電圧は 150 kV です",
         "replacement": "150"},
        {"field": "InherentFiltration", "code": "MinInherent", "text": "最小固有濾過は Al 1.0 mm です",
         "replacement": "1"}])"));
    // Outside a Japanese locale the same codes, in English.
    const json english = RunCalc({"--kv", "200", "--inherent", "0.5"}).Json();
    EXPECT_EQ(english["warnings"][0]["code"], "MaxVoltage");
    EXPECT_EQ(english["warnings"][0]["text"], "The highest tube voltage is 150 kV");
    EXPECT_EQ(english["warnings"][1]["text"], "The least inherent filtration is 1.0 mm Al");
    EXPECT_EQ(j["conditions"]["TubeVoltage"], 150.0);
    EXPECT_EQ(j["conditions"]["InherentFiltration"], 1.0);
    // On standard error too, in JSON as in CSV, so that the log of a sweep shows them.
    const std::string said =
        "kivora-calc: --kv: " + Ja({MessageCode::MaxVoltage}) +
        "; computed with 150\nkivora-calc: --inherent: " + Ja({MessageCode::MinInherent}) +
        "; computed with 1\n";
    EXPECT_EQ(run.err, said);
    EXPECT_EQ(RunCalcJa({"--kv", "200", "--inherent", "0.5", "--format", "csv"}).err, said);

    const json low = RunCalcJa({"--as-typed", "--kv", "abc"}).Json();
    EXPECT_EQ(low["warnings"][0]["text"], "最小管電圧は 30 kV です");
    EXPECT_EQ(low["conditions"]["TubeVoltage"], 30.0);
    EXPECT_EQ(RunCalc({"--kv", "1e999"}).Json()["conditions"]["TubeVoltage"], 150.0);
}

TEST(KivoraCalc, AsTypedReadsTheNumberAtTheStartAsTheSpectrumWindowDoes) {
    const json j = RunCalc({"--as-typed", "--kv", " 8 0 kV", "--angle", "１５", "--al", "1.5mm",
                            "--cu", "1d-1", "--waveform", "3"})
                       .Json();
    EXPECT_EQ(j["conditions"]["TubeVoltage"], 80.0);
    EXPECT_EQ(j["conditions"]["TargetAngle"], 15.0);
    EXPECT_EQ(j["conditions"]["AddedAluminium"], 1.5);
    EXPECT_EQ(j["conditions"]["AddedCopper"], 0.1);
    EXPECT_EQ(j["conditions"]["Rectification"], 3);
}

TEST(KivoraCalc, ValuesAreReadWhenWhollyNumbers) {
    const json j = RunCalc({"--kv", "8e1", "--angle", "１５", "--al", "+.5", "--cu", "1d-1",
                            "--inherent", "3."})
                       .Json();
    EXPECT_EQ(j["conditions"]["TubeVoltage"], 80.0);
    EXPECT_EQ(j["conditions"]["TargetAngle"], 15.0);
    EXPECT_EQ(j["conditions"]["AddedAluminium"], 0.5);
    EXPECT_EQ(j["conditions"]["AddedCopper"], 0.1);
    EXPECT_EQ(j["conditions"]["InherentFiltration"], 3.0);

    // A typed minus zero is no thickness at all, and prints as such.
    const Outcome zero = RunCalc({"--cu", "-0", "--al", "-0.0"});
    ASSERT_EQ(zero.status, 0) << zero.err;
    EXPECT_NE(zero.out.find("\"AddedCopper\": 0.0,"), std::string::npos) << zero.out;
    EXPECT_NE(zero.out.find("\"AddedAluminium\": 0.0,"), std::string::npos) << zero.out;
}

// The message is the program's name, the option or options to blame, and the warning, in
// Japanese in a Japanese locale and in English in any other.
TEST(KivoraCalc, RejectedConditionsPrintTheirWarningAndExitWithOne) {
    struct Case {
        std::vector<std::string> args;
        const char* blamed;
        MessageCode warning;
    };
    const Case cases[] = {
        {{"--angle", "0"}, "--angle", MessageCode::TargetAngle},
        {{"--angle", "95"}, "--angle", MessageCode::TargetAngle},
        {{"--al", "-1"}, "--al", MessageCode::NegativeFilter},
        {{"--cu", "-1"}, "--cu", MessageCode::NegativeFilter},
        {{"--cu", "-1", "--al", "-1"}, "--al", MessageCode::NegativeFilter},
        // Every filter with a thickness, as together they stop the beam.
        {{"--cu", "1e5"}, "--inherent, --cu", MessageCode::OpaqueFilter},
        {{"--inherent", "1e5"}, "--inherent", MessageCode::OpaqueFilter},
        {{"--al", "1e5", "--cu", "1"}, "--inherent, --al, --cu", MessageCode::OpaqueFilter},
        // Nothing leaves the target: the message blames the angle, not a filter never added.
        {{"--angle", "1e-5"}, "--angle", MessageCode::SelfAbsorbed},
    };
    const std::pair<std::vector<std::string>, Language> locales[] = {
        {Japanese, Language::Japanese},
        {{"LANG=C"}, Language::English},
        {{}, Language::English},
    };
    for (const Case& c : cases)
        for (const auto& [locale, language] : locales)
            for (const char* format : {"json", "csv"}) {
                std::vector<std::string> args = c.args;
                args.insert(args.end(), {"--format", format});
                const Outcome run = RunCalcWith(Invocation{.args = args, .locale = locale});
                EXPECT_EQ(run.status, 1) << args[0] << ' ' << args[1];
                EXPECT_EQ(run.out, "");
                EXPECT_EQ(run.err, std::string("kivora-calc: ") + c.blamed + ": " +
                                       WordMessage({c.warning}, language) + "\n");
            }
}

// An English-speaking student outside a Japanese locale reads the bound in English; LC_ALL, then
// LC_MESSAGES, then LANG choose, as for every program.
TEST(KivoraCalc, TheLocaleChoosesTheLanguageOfTheMessages) {
    const std::string english =
        "kivora-calc: --angle: Make the target angle more than 0° and at most 90°\n";
    const std::string japanese =
        "kivora-calc: --angle: ターゲット角度は 0 度より大きく 90 度以下にして下さい\n";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"LANG=C"}, english},
        {{"LANG=en_US.UTF-8"}, english},
        {{"LANG=ja_JP.UTF-8"}, japanese},
        {{"LANG=ja_JP.eucJP"}, japanese},
        {{"LANG=C", "LC_ALL=ja_JP.UTF-8"}, japanese},
        {{"LANG=ja_JP.UTF-8", "LC_MESSAGES=C"}, english},
        {{"LANG=C", "LC_MESSAGES=ja_JP.UTF-8"}, japanese},
        {{"LC_ALL=C", "LC_MESSAGES=ja_JP.UTF-8"}, english},
    };
    for (const auto& [locale, message] : cases) {
        const Outcome run = RunCalcWith(Invocation{.args = {"--angle", "0"}, .locale = locale});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, message) << locale.back();
    }
}

// A sweep must not get two rows of one clamped condition: --strict refuses what would be
// corrected, each correction a message; a value at a limit is no correction, and is computed as
// without --strict.
TEST(KivoraCalc, StrictRefusesWhatWouldBeCorrectedButNotAValueAtALimit) {
    const std::string refused = "; refused under --strict\n";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--kv", "150.5"}, "kivora-calc: --kv: " + Ja({MessageCode::MaxVoltage}) + refused},
        {{"--kv", "29.99"}, "kivora-calc: --kv: " + Ja({MessageCode::MinVoltage}) + refused},
        {{"--inherent", "0.99"},
         "kivora-calc: --inherent: " + Ja({MessageCode::MinInherent}) + refused},
        {{"--kv", "200", "--inherent", "0"},
         "kivora-calc: --kv: " + Ja({MessageCode::MaxVoltage}) + refused +
             "kivora-calc: --inherent: " + Ja({MessageCode::MinInherent}) + refused},
        // A correction and a rejection: both are said.
        {{"--kv", "10", "--angle", "0"},
         "kivora-calc: --kv: " + Ja({MessageCode::MinVoltage}) + refused +
             "kivora-calc: --angle: " + Ja({MessageCode::TargetAngle}) + "\n"},
    };
    for (const auto& [args, messages] : cases)
        for (const char* format : {"json", "csv"}) {
            std::vector<std::string> strict = args;
            strict.insert(strict.end(), {"--strict", "--format", format});
            const Outcome run = RunCalcJa(strict);
            EXPECT_EQ(run.status, 1) << args[1];
            EXPECT_EQ(run.out, "") << args[1];
            EXPECT_EQ(run.err, messages);
        }

    // At and just inside each limit, however the number is written.
    const std::vector<std::string> passing[] = {
        {"--kv", "30"},
        {"--kv", "30.0"},
        {"--kv", "3e1"},
        {"--kv", "30.001"},
        {"--kv", "150"},
        {"--kv", "150.0"},
        {"--inherent", "1"},
        {"--inherent", "1.0"},
        {"--inherent", "1.001"},
        {"--kv", "30", "--inherent", "1", "--format", "csv"},
        {"--kv", "30", "--as-typed"},
    };
    for (const std::vector<std::string>& args : passing) {
        std::vector<std::string> strict = args;
        strict.push_back("--strict");
        const Outcome run = RunCalc(strict);
        EXPECT_EQ(run.status, 0) << args[0] << ' ' << args[1] << ": " << run.err;
        EXPECT_EQ(run.err, "") << args[1];
        const Outcome lenient = RunCalc(args);
        EXPECT_EQ(run.out, lenient.out) << args[1];
        EXPECT_EQ(lenient.err, "") << "no warning for " << args[1];
        if (run.out.front() == '{') {
            EXPECT_EQ(run.Json()["warnings"], json::array()) << args[1];
        }
    }

    // A sweep from the lowest tube voltage to the highest passes whole.
    Invocation sweep{{"--batch", "-", "--strict"}};
    sweep.input = "kv\n";
    for (int kv = 30; kv <= 150; kv += 10) sweep.input->append(std::to_string(kv) + "\n");
    const Outcome run = RunCalcWith(sweep);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Split(run.out, '\n');
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(json::parse(lines.front())["conditions"]["TubeVoltage"], 30.0);
    EXPECT_EQ(json::parse(lines.back())["conditions"]["TubeVoltage"], 150.0);
}

TEST(KivoraCalc, ACoefficientFileErrorExitsWithTwo) {
    const Outcome missing = RunCalc({"--coefficients", "/nonexistent/Mus2018.dat"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("/nonexistent/Mus2018.dat"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("Cannot read the coefficient file Mus2018.dat."), std::string::npos)
        << missing.err;
    EXPECT_NE(missing.err.find("Cause: there is no such file"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");

    const fs::path shortFile =
        fs::temp_directory_path() / ("kivora-short-" + std::to_string(::getpid()));
    std::ofstream(shortFile) << "0.5,1,2,3,4,5,6\n";
    const Outcome truncated = RunCalc({"--coefficients", shortFile.string()});
    fs::remove(shortFile);
    EXPECT_EQ(truncated.status, 2);
    EXPECT_NE(truncated.err.find(shortFile.filename().string()), std::string::npos)
        << truncated.err;
    EXPECT_EQ(truncated.err.find("Mus2018.dat"), std::string::npos) << "names the file given";
}

// A table whose first record is out of place: loading it fails, and the error tells which file
// the program chose.
void WriteBrokenTable(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / CoefficientFileName) << "1.0,1,2,3,4,5,6\n";
}

TEST(KivoraCalc, TheTableIsLookedForInTheWorkingDirectoryThenInstalledThenBesideTheProgram) {
    const ScratchFolder scratch;
    const fs::path empty = scratch.Path() / "elsewhere";
    fs::create_directories(empty);
    const Outcome fromElsewhere = RunCalcWith(Invocation{{}, KIVORA_CALC, empty});
    EXPECT_EQ(fromElsewhere.status, 0)
        << "the copy beside the built program: " << fromElsewhere.err;

    const fs::path work = scratch.Path() / "work";
    WriteBrokenTable(work);
    const Outcome local = RunCalcWith(Invocation{{}, KIVORA_CALC, work});
    EXPECT_EQ(local.status, 2);
    EXPECT_NE(local.err.find((work / CoefficientFileName).string()), std::string::npos)
        << local.err;

    // An installed layout: the program in bin/, a table in the data folder and one beside it.
    const fs::path bin = scratch.Path() / "prefix" / "bin";
    const fs::path data = (bin / KIVORA_DATADIR_FROM_BINDIR).lexically_normal();
    fs::create_directories(bin);
    fs::copy_file(KIVORA_CALC, bin / "kivora-calc");
    fs::copy_file(fs::path(KIVORA_CALC).parent_path() / CoefficientFileName,
                  bin / CoefficientFileName);
    WriteBrokenTable(data);
    const Outcome installed = RunCalcWith(Invocation{{}, bin / "kivora-calc", empty});
    EXPECT_EQ(installed.status, 2);
    EXPECT_NE(installed.err.find((data / CoefficientFileName).string()), std::string::npos)
        << installed.err;
    fs::remove(data / CoefficientFileName);
    EXPECT_EQ(RunCalcWith(Invocation{{}, bin / "kivora-calc", empty}).status, 0);
}

// The message names the option and the value, briefly, and points to the help.
TEST(KivoraCalc, ABadCommandLineIsNamedAndExitsWithTwo) {
    const std::pair<std::vector<std::string>, std::vector<const char*>> cases[] = {
        {{"--frobnicate"}, {"--frobnicate"}},
        {{"stray"}, {"stray"}},
        {{"--al", "abc"}, {"--al", "'abc'"}},
        {{"--cu", "nan"}, {"--cu", "'nan'"}},
        {{"--al", ""}, {"--al", "''"}},
        {{"--al", "2,5"}, {"--al", "'2,5'"}},
        {{"--kv", "8 0"}, {"--kv", "'8 0'"}},
        {{"--kv", "0x50"}, {"--kv", "'0x50'"}},
        {{"--angle", "12deg"}, {"--angle", "'12deg'"}},
        {{"--inherent", "inf"}, {"--inherent", "'inf'"}},
        {{"--scale", "3", "abc"}, {"--scale", "'abc'"}},
        {{"--scale", "6", "1"}, {"--scale", "'6'"}},
        {{"--scale", "1"}, {"--scale"}},
        {{"--waveform", "4"}, {"--waveform", "'4'"}},
        {{"--waveform", "x"}, {"--waveform", "'x'"}},
        {{"--waveform", "2.0"}, {"--waveform", "'2.0'"}},
        {{"--repeat", "0"}, {"--repeat", "'0'"}},
        {{"--repeat", "-1"}, {"--repeat", "'-1'"}},
        {{"--repeat", "abc"}, {"--repeat", "'abc'"}},
        {{"--repeat", "99999999999"}, {"--repeat", "'99999999999'"}},
        {{"--format", "xml"}, {"--format", "'xml'"}},
        {{"--format", "CSV"}, {"--format", "'CSV'"}},
        {{"--format", "csv", "--scale", "1", "1e8"}, {"--scale", "csv"}},
    };
    for (const auto& [args, parts] : cases) {
        const Outcome run = RunCalc(args);
        EXPECT_EQ(run.status, 2) << args[0];
        for (const char* part : parts)
            EXPECT_NE(run.err.find(part), std::string::npos) << args[0] << ": " << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
        EXPECT_LT(run.err.size(), 200u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(KivoraCalc, NumbersBeyondTheRangeOfADoubleMeetTheValidation) {
    EXPECT_EQ(RunCalc({"--kv", "-1e999"}).Json()["conditions"]["TubeVoltage"], 30.0);
    EXPECT_EQ(RunCalc({"--al", "1e999"}).status, 1);
    EXPECT_EQ(RunCalc({"--cu", "1e-999"}).Json()["conditions"]["AddedCopper"], 0.0);
}

TEST(KivoraCalc, VersionAndHelpGoToStandardOutput) {
    const Outcome version = RunCalc({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("kivora-calc ") + KIVORA_VERSION + "\n");

    const Outcome help = RunCalc({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part :
         {"--kv", "--as-typed", "--version", "kV", "degrees", "mm", "1x10^8 photons/cm^2",
          "0.5*n keV", "fluence, energy fluence, air kerma, exposure,\nwater dose",
          "working directory", "--format", "header row", "Exit status"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    // Each option's value is named for what it is.
    for (const char* part :
         {"--kv KV", "--angle DEGREES", "--inherent MM", "--al MM", "--cu MM", "--waveform 1|2|3",
          "--coefficients PATH", "--scale K VALUE", "--repeat N", "--format json|csv",
          "--batch FILE", "--match-hvl1 MM", "--rqr N", "--fsd CM", "--field CM"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    EXPECT_EQ(help.out.find("TEXT"), std::string::npos) << help.out;
}

// The summary of --help gives each exit status of the manual page, naming every option the page
// names for it.
TEST(KivoraCalc, HelpSummarisesEveryExitStatusOfTheManualPage) {
    const std::string page = Slurp(KIVORA_MANUAL_PAGE);
    const auto section = page.find(".SH EXIT STATUS\n");
    ASSERT_NE(section, std::string::npos);
    const std::string statuses = page.substr(section, page.find("\n.SH ", section + 1) - section);
    std::string help = RunCalc({"--help"}).out;
    std::replace(help.begin(), help.end(), '\n', ' ');
    const auto summary = help.find("Exit status: ");
    ASSERT_NE(summary, std::string::npos);
    help.erase(0, summary);

    const std::regex option(R"(\\-\\-[a-z0-9\\-]+)");
    for (int status = 0; status <= 3; ++status) {
        const auto from = statuses.find(".TP\n.B " + std::to_string(status) + "\n");
        ASSERT_NE(from, std::string::npos) << status;
        const std::string described = statuses.substr(from, statuses.find(".TP", from + 1) - from);
        // In the summary, from "N " to the next status.
        const std::string start = (status == 0 ? "Exit status: " : "; ") + std::to_string(status);
        const auto begin = help.find(start + ' ');
        ASSERT_NE(begin, std::string::npos) << start;
        const std::string summarised =
            help.substr(begin, help.find("; " + std::to_string(status + 1) + ' ') - begin);
        for (auto it = std::sregex_iterator(described.begin(), described.end(), option);
             it != std::sregex_iterator(); ++it) {
            const std::string name = std::regex_replace(it->str(), std::regex(R"(\\)"), "");
            EXPECT_NE(summarised.find(name), std::string::npos)
                << "status " << status << ": " << name << " in \"" << summarised << '"';
        }
    }
}

TEST(KivoraCalc, AFailedWriteToStandardOutputExitsWithThree) {
    for (const Output output : {Output::Closed, Output::Full}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{}, std::vector<std::string>{"--format", "csv"}}) {
            const Outcome run = RunCalcWith(Invocation{args, KIVORA_CALC, {}, output});
            EXPECT_EQ(run.status, 3) << run.err;
            EXPECT_NE(run.err.find("could not be written"), std::string::npos) << run.err;
        }
        EXPECT_EQ(RunCalcWith(Invocation{{"--help"}, KIVORA_CALC, {}, output}).status, 3);
    }
}

TEST(KivoraCalc, ScaleRescalesTheFiveTotalsFromOneTypedValue) {
    const json j = RunCalc({"--scale", "1", "2e8"}).Json();
    EXPECT_EQ(j["scaled"]["quantity"], 1);
    EXPECT_EQ(j["scaled"]["typed"], "2e8");
    const json& texts = j["scaled"]["texts"];
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "2.000E+08");
    const double ka = j["totals"]["TotalAirKerma"];
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.3E", 2 * ka);
    EXPECT_EQ(texts[2], expected);

    const json zero = RunCalc({"--as-typed", "--scale", "3", "not a number"}).Json();
    for (const json& text : zero["scaled"]["texts"]) EXPECT_EQ(text, "0.000E+00");
}

TEST(KivoraCalc, BinsListThreeHundredValuesOfEachQuantity) {
    const json j = RunCalc({"--bins", "--kv", "80"}).Json();
    for (const char* name : {"Fluence", "EnergyFluence", "AirKerma", "WaterDose"}) {
        const auto bins = j["bins"][name].get<std::vector<double>>();
        ASSERT_EQ(bins.size(), 300u) << name;
        EXPECT_EQ(bins[0], 0) << name << ": bin 1";
        EXPECT_EQ(bins[159], 0) << name << ": the bin at 80 keV";
        EXPECT_GT(bins[158], 0) << name;
    }
    double sum = 0;
    for (double v : j["bins"]["Fluence"].get<std::vector<double>>()) sum += v;
    EXPECT_NEAR(sum, 1e8, 1e-4);
}

TEST(KivoraCalc, RepeatingTheComputationPrintsTheSameResult) {
    const Outcome once = RunCalc({"--waveform", "2"});
    const Outcome thrice = RunCalc({"--waveform", "2", "--repeat", "3"});
    ASSERT_EQ(thrice.status, 0);
    EXPECT_EQ(once.out, thrice.out);
}

// The whole text as a double, read as a spreadsheet in any locale would have to.
std::optional<double> ReadDouble(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

TEST(KivoraCalc, TheCsvOfARunReadsBackToTheBinsOfItsJson) {
    const std::vector<std::vector<std::string>> conditions = {
        {}, {"--kv", "62.5", "--cu", "0.2", "--waveform", "3"}};
    for (const std::vector<std::string>& args : conditions) {
        std::vector<std::string> csvArgs = args;
        csvArgs.insert(csvArgs.end(), {"--format", "csv"});
        const Outcome csv = RunCalc(csvArgs);
        ASSERT_EQ(csv.status, 0) << csv.err;
        EXPECT_EQ(csv.err, "");
        std::vector<std::string> jsonArgs = args;
        jsonArgs.push_back("--bins");
        const json bins = RunCalc(jsonArgs).Json()["bins"];

        ASSERT_FALSE(csv.out.empty());
        EXPECT_EQ(csv.out.back(), '\n');
        const std::vector<std::string> lines = Split(csv.out, '\n');
        ASSERT_EQ(lines.size(), 1u + BinCount);
        EXPECT_EQ(lines[0],
                  "Energy_keV,Fluence_photons_per_cm2,EnergyFluence_keV_per_cm2,AirKerma_Gy,"
                  "WaterDose_Gy");
        const char* columns[] = {"Fluence", "EnergyFluence", "AirKerma", "WaterDose"};
        int nonZero = 0;
        for (int bin = 1; bin <= BinCount; ++bin) {
            const std::vector<std::string> cells = Split(lines[bin], ',');
            ASSERT_EQ(cells.size(), 5u) << lines[bin];
            EXPECT_EQ(ReadDouble(cells[0]), BinEnergy(bin)) << lines[bin];
            for (int c = 0; c < 4; ++c) {
                const std::optional<double> value = ReadDouble(cells[c + 1]);
                ASSERT_TRUE(value) << "'" << cells[c + 1] << "' in " << lines[bin];
                EXPECT_EQ(*value, bins[columns[c]][bin - 1].get<double>())
                    << columns[c] << ", bin " << bin;
                nonZero += *value != 0;
            }
        }
        EXPECT_GT(nonZero, 400) << "most bins carry photons";
    }
}

TEST(KivoraCalc, CsvSendsTheCorrectionsToStandardErrorAndRejectionsAsJsonDoes) {
    const Outcome corrected = RunCalcJa({"--format", "csv", "--kv", "200", "--inherent", "0.5"});
    ASSERT_EQ(corrected.status, 0) << corrected.err;
    EXPECT_EQ(corrected.out.rfind("Energy_keV,", 0), 0u) << "the CSV alone on stdout";
    const std::vector<std::string> lines = Split(corrected.err, '\n');
    ASSERT_EQ(lines.size(), 2u) << corrected.err;
    EXPECT_EQ(lines[0],
              "kivora-calc: --kv: " + Ja({MessageCode::MaxVoltage}) + "; computed with 150");
    EXPECT_EQ(lines[1],
              "kivora-calc: --inherent: " + Ja({MessageCode::MinInherent}) + "; computed with 1");
    // The bins are those of 150 kV: nothing above it.
    EXPECT_EQ(Split(Split(corrected.out, '\n')[300], ',')[1], "0");
    EXPECT_NE(Split(Split(corrected.out, '\n')[299], ',')[1], "0");

    const Outcome rejected = RunCalcJa({"--format", "csv", "--angle", "0"});
    EXPECT_EQ(rejected.status, 1);
    EXPECT_EQ(rejected.out, "");
    EXPECT_NE(rejected.err.find(Ja({MessageCode::TargetAngle})), std::string::npos) << rejected.err;
}

std::string TableBytes() {
    std::ifstream file(fs::path(KIVORA_CALC).parent_path() / CoefficientFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(KivoraCalc, TheResultNamesTheProgramVersionAndTheTableWithItsDigest) {
    // A table given by a relative path is named by its absolute one, and another table's bytes
    // give another digest.
    const ScratchFolder scratch;
    const std::string bytes = TableBytes();
    ASSERT_FALSE(bytes.empty());
    std::ofstream(scratch.Path() / "edited.dat", std::ios::binary) << bytes << "\n";
    const struct {
        std::vector<std::string> args;
        fs::path table;
        std::string digest;
    } cases[] = {
        {{}, fs::path(KIVORA_CALC).parent_path() / CoefficientFileName, Sha256Hex(bytes)},
        {{"--coefficients", "edited.dat"}, scratch.Path() / "edited.dat", Sha256Hex(bytes + "\n")},
    };
    for (const auto& c : cases) {
        const Outcome run = RunCalcWith(Invocation{c.args, KIVORA_CALC, scratch.Path()});
        ASSERT_EQ(run.status, 0) << run.err;
        const json provenance = run.Json()["provenance"];
        EXPECT_EQ(provenance, (json{{"version", KIVORA_VERSION},
                                    {"table", c.table.lexically_normal().string()},
                                    {"sha256", c.digest}}));

        // The CSV is plain unless asked for the same as comment lines before its header.
        std::vector<std::string> csvArgs = c.args;
        csvArgs.insert(csvArgs.end(), {"--format", "csv"});
        const Outcome plain = RunCalcWith(Invocation{csvArgs, KIVORA_CALC, scratch.Path()});
        EXPECT_EQ(plain.out.rfind("Energy_keV,", 0), 0u);
        csvArgs.push_back("--provenance");
        const Outcome traced = RunCalcWith(Invocation{csvArgs, KIVORA_CALC, scratch.Path()});
        ASSERT_EQ(traced.status, 0) << traced.err;
        EXPECT_EQ(traced.out, "# version: " + provenance["version"].get<std::string>() +
                                  "\n# table: " + provenance["table"].get<std::string>() +
                                  "\n# sha256: " + c.digest + "\n" + plain.out);
    }
    // Nothing computed, nothing written.
    EXPECT_EQ(RunCalc({"--format", "csv", "--provenance", "--angle", "0"}).out, "");

    // --rqr names the standard qualities it read, with their digest, after the table.
    const fs::path qualities = fs::path(KIVORA_CALC).parent_path() / ReferenceQualitiesFileName;
    std::ifstream file(qualities, std::ios::binary);
    const std::string digest = Sha256Hex(std::string(std::istreambuf_iterator<char>(file), {}));
    const Outcome rqr = RunCalcWith(Invocation{{"--rqr", "5"}, KIVORA_CALC, scratch.Path()});
    ASSERT_EQ(rqr.status, 0) << rqr.err;
    const json provenance = rqr.Json()["provenance"];
    EXPECT_EQ(provenance["qualities"], qualities.lexically_normal().string());
    EXPECT_EQ(provenance["qualities_sha256"], digest);
    EXPECT_EQ(provenance["sha256"], Sha256Hex(bytes));
    const Outcome csv = RunCalcWith(
        Invocation{{"--rqr", "5", "--format", "csv", "--provenance"}, KIVORA_CALC, scratch.Path()});
    EXPECT_NE(csv.out.find("\n# sha256: " + Sha256Hex(bytes) +
                           "\n# qualities: " + qualities.lexically_normal().string() +
                           "\n# qualities_sha256: " + digest + "\nEnergy_keV,"),
              std::string::npos)
        << csv.out.substr(0, 400);
    EXPECT_FALSE(RunCalc({}).Json()["provenance"].contains("qualities"));
}

TEST(KivoraCalc, TheBinsComeWithTheirEnergies) {
    const json j = RunCalc({"--bins"}).Json();
    const auto energies = j["energies"].get<std::vector<double>>();
    ASSERT_EQ(energies.size(), 300u);
    for (int n = 1; n <= BinCount; ++n) EXPECT_EQ(energies[n - 1], 0.5 * n) << "bin " << n;
    EXPECT_FALSE(RunCalc({}).Json().contains("energies"));
}

// `kivora-calc | head -0`: the program ends as other tools do, killed by SIGPIPE without a word,
// even when started with SIGPIPE ignored.
TEST(KivoraCalc, AClosedPipeEndsTheProgramQuietlyBySigpipe) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"--format", "csv"},
          std::vector<std::string>{"--batch", "-"}}) {
        Invocation invocation{args, KIVORA_CALC, {}, Output::ClosedPipe};
        invocation.input = "kv\n60\n80\n";
        const Outcome run = RunCalcWith(invocation);
        EXPECT_EQ(run.signal, SIGPIPE) << "exit status " << run.status;
        EXPECT_EQ(run.err, "");
    }
}

// A CSV as Python's csv module reads it, its '#' comment lines skipped: the header and the rows
// as texts. The reading fails the test unless the rows make one table: each as long as the
// header, none of them the header again.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};
// A batch's JSON Lines by their line numbers, each without its "line", so that it compares with
// the same conditions given as options.
std::map<int, json> ObjectsByLine(const std::string& out) {
    std::map<int, json> objects;
    for (const std::string& line : Split(out, '\n')) {
        json object = json::parse(line);
        const int number = object["line"];
        object.erase("line");
        objects[number] = object;
    }
    return objects;
}

CsvTable ReadWithPython(const std::string& csv) {
    constexpr const char* script = R"(
import csv, io, json, sys
text = io.TextIOWrapper(sys.stdin.buffer, encoding='utf-8', newline='')
rows = list(csv.reader(line for line in text if not line.startswith('#')))
header, rows = rows[0], rows[1:]
for row in rows:
    assert len(row) == len(header), row
    assert row != header, 'the header again'
json.dump({'header': header, 'rows': rows}, sys.stdout)
)";
    Invocation python{{"-c", script}, KIVORA_PYTHON};
    python.input = csv;
    const Outcome run = RunCalcWith(python);
    EXPECT_EQ(run.status, 0) << run.err;
    if (run.status != 0) return {};
    const json table = run.Json();
    return {table["header"], table["rows"]};
}

// The columns of a batch's CSV, each with where the JSON of the same line has its value.
struct Column {
    const char* name;
    json::json_pointer field;
};
const Column BatchColumns[] = {
    {"line", json::json_pointer("/line")},
    {"TubeVoltage_kV", json::json_pointer("/conditions/TubeVoltage")},
    {"TargetAngle_deg", json::json_pointer("/conditions/TargetAngle")},
    {"InherentFiltration_mmAl", json::json_pointer("/conditions/InherentFiltration")},
    {"AddedAluminium_mm", json::json_pointer("/conditions/AddedAluminium")},
    {"AddedCopper_mm", json::json_pointer("/conditions/AddedCopper")},
    {"Rectification", json::json_pointer("/conditions/Rectification")},
    {"TotalFluence_photons_per_cm2", json::json_pointer("/totals/TotalFluence")},
    {"TotalEnergyFluence_keV_per_cm2", json::json_pointer("/totals/TotalEnergyFluence")},
    {"TotalAirKerma_Gy", json::json_pointer("/totals/TotalAirKerma")},
    {"Exposure_C_per_kg", json::json_pointer("/totals/Exposure")},
    {"TotalWaterDose_Gy", json::json_pointer("/totals/TotalWaterDose")},
    {"MeanEnergy_keV", json::json_pointer("/beam/MeanEnergy")},
    {"HVL1_mmAl", json::json_pointer("/beam/HVL1")},
    {"HVL2_mmAl", json::json_pointer("/beam/HVL2")},
    {"HomogeneityCoefficient", json::json_pointer("/beam/HomogeneityCoefficient")},
    {"EffectiveEnergy_keV", json::json_pointer("/beam/EffectiveEnergy")},
    {"AirKermaPerMas_uGy", json::json_pointer("/output/AirKermaPerMas_uGy")},
};
// With an mAs, by --mas or a column.
const Column DoseColumns[] = {
    {"mAs", json::json_pointer("/output/mAs")},
    {"Distance_cm", json::json_pointer("/output/Distance_cm")},
    {"AirKermaAtDistance_Gy", json::json_pointer("/output/AirKerma_Gy")},
    {"ExposureAtDistance_C_per_kg", json::json_pointer("/output/Exposure_C_per_kg")},
    {"WaterDoseAtDistance_Gy", json::json_pointer("/output/WaterDose_Gy")},
};
// With a focus-skin distance, by --fsd or a column; the last three only where the table of
// backscatter factors reaches the beam.
const Column EntranceColumns[] = {
    {"FocusSkinDistance_cm", json::json_pointer("/entrance/FocusSkinDistance_cm")},
    {"FieldSide_cm", json::json_pointer("/entrance/FieldSide_cm")},
    {"IncidentAirKerma_mGy", json::json_pointer("/entrance/IncidentAirKerma_mGy")},
    {"BackscatterFactor", json::json_pointer("/entrance/BackscatterFactor")},
    {"EntranceSurfaceAirKerma_mGy", json::json_pointer("/entrance/EntranceSurfaceAirKerma_mGy")},
};
// With an examination, by --exam or a column; the last three only where its level is set at the
// beam's voltage.
const Column ReferenceColumns[] = {
    {"Exam", json::json_pointer("/entrance/ReferenceLevel/Exam")},
    {"ReferenceLevel_mGy", json::json_pointer("/entrance/ReferenceLevel/Level_mGy")},
    {"ReferenceLevelRatio", json::json_pointer("/entrance/ReferenceLevel/Ratio")},
    {"AboveReferenceLevel", json::json_pointer("/entrance/ReferenceLevel/Above")},
};
// With --bins, each an array of the 300 bins.
const Column BinColumns[] = {
    {"Energy_keV", json::json_pointer("/energies")},
    {"Fluence_photons_per_cm2", json::json_pointer("/bins/Fluence")},
    {"EnergyFluence_keV_per_cm2", json::json_pointer("/bins/EnergyFluence")},
    {"AirKerma_Gy", json::json_pointer("/bins/AirKerma")},
    {"WaterDose_Gy", json::json_pointer("/bins/WaterDose")},
};

template <typename... Groups>
std::vector<std::string> ColumnNames(const Groups&... groups) {
    std::vector<std::string> names;
    (..., [&names](const auto& group) {
        for (const Column& column : group) names.push_back(column.name);
    }(groups));
    return names;
}

TEST(KivoraCalc, ABatchComputesEachLineAsOneRunAndReportsTheBadOnes) {
    // A header with and without the dashes, spaces, a Windows line end; the command line gives
    // what the header lacks. Line 3 is blank; 4, 5, 7 and 8 are refused.
    const std::string input =
        "\xEF\xBB\xBFkv, --al,cu\r\n"
        "80,1,0\n"
        "\n"
        "abc,0,0\n"
        "60,0\n"
        "200 ,0,0.1\n"
        "90,-1,0\n"
        "90,0,1e5\n"
        "45.5,2,0.05\n";
    Invocation batch{{"--batch", "-", "--waveform", "2", "--bins"}};
    batch.input = input;
    batch.locale = Japanese;
    const Outcome run = RunCalcWith(batch);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("kivora-calc: line 4: --kv: 'abc' is not a number\n"
                                   "kivora-calc: line 5: 2 values for 3 columns\n"
                                   "kivora-calc: line 6: --kv: ") +
                           Ja({MessageCode::MaxVoltage}) + "; computed with 150\n" +
                           "kivora-calc: line 7: --al: " + Ja({MessageCode::NegativeFilter}) +
                           "\nkivora-calc: line 8: --inherent, --cu: " +
                           Ja({MessageCode::OpaqueFilter}) + "\n");
    const std::vector<std::string> lines = Split(run.out, '\n');
    const std::pair<int, std::vector<std::string>> computed[] = {
        {2, {"--kv", "80", "--al", "1"}},
        {6, {"--kv", "200", "--cu", "0.1"}},
        {9, {"--kv", "45.5", "--al", "2", "--cu", "0.05"}},
    };
    ASSERT_EQ(lines.size(), std::size(computed)) << run.out;
    std::map<int, json> objects;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        json object = json::parse(lines[k]);
        EXPECT_EQ(object["line"], computed[k].first);
        object.erase("line");
        std::vector<std::string> args = computed[k].second;
        args.insert(args.end(), {"--waveform", "2", "--bins"});
        EXPECT_EQ(object, RunCalcJa(args).Json()) << "line " << computed[k].first;
        objects[computed[k].first] = object;
    }

    // In CSV, the same figures as one table under one header, the long one with the bins.
    batch.args = {"--batch", "-", "--waveform", "2", "--format", "csv"};
    CsvTable table = ReadWithPython(RunCalcWith(batch).out);
    EXPECT_EQ(table.header, ColumnNames(BatchColumns));
    ASSERT_EQ(table.rows.size(), objects.size());
    for (const std::vector<std::string>& row : table.rows) {
        const int line = std::stoi(row.at(0));
        ASSERT_TRUE(objects.contains(line)) << row[0];
        for (std::size_t c = 1; c < std::size(BatchColumns); ++c)
            EXPECT_EQ(ReadDouble(row[c]), objects[line].at(BatchColumns[c].field).get<double>())
                << "line " << line << ", " << BatchColumns[c].name;
    }

    batch.args.push_back("--bins");
    table = ReadWithPython(RunCalcWith(batch).out);
    EXPECT_EQ(table.header, ColumnNames(BatchColumns, BinColumns));
    ASSERT_EQ(table.rows.size(), objects.size() * BinCount);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<std::string>& row = table.rows[r];
        const int line = std::stoi(row.at(0));
        ASSERT_TRUE(objects.contains(line)) << row[0];
        const json& object = objects[line];
        for (std::size_t c = 1; c < std::size(BatchColumns); ++c)
            EXPECT_EQ(ReadDouble(row[c]), object.at(BatchColumns[c].field).get<double>())
                << "line " << line << ", " << BatchColumns[c].name;
        // Each line's bins in order, bin 1 first.
        const std::size_t bin = r % BinCount;
        for (std::size_t c = 0; c < std::size(BinColumns); ++c)
            EXPECT_EQ(ReadDouble(row[std::size(BatchColumns) + c]),
                      object.at(BinColumns[c].field).at(bin).get<double>())
                << "line " << line << ", bin " << bin + 1 << ", " << BinColumns[c].name;
    }

    // --strict refuses line 6 too; the provenance comes once, before the table.
    batch.args = {"--batch", "-", "--waveform", "2", "--strict", "--format", "csv", "--provenance"};
    const Outcome csv = RunCalcWith(batch);
    EXPECT_EQ(csv.status, 1);
    EXPECT_NE(csv.err.find("kivora-calc: line 6: --kv: " + Ja({MessageCode::MaxVoltage}) +
                           "; refused under --strict\n"),
              std::string::npos)
        << csv.err;
    const std::string one = RunCalc({"--waveform", "2", "--format", "csv", "--provenance"}).out;
    const std::string provenance = one.substr(0, one.find("Energy_keV"));
    EXPECT_EQ(csv.out.substr(0, provenance.size() + 5), provenance + "line,");
    table = ReadWithPython(csv.out);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0][0], "2");
    EXPECT_EQ(table.rows[1][0], "9");

    // Nothing computed: the header alone, still one table.
    batch.input = "kv\n10\n";
    const Outcome none = RunCalcWith(batch);
    EXPECT_EQ(none.status, 1);
    table = ReadWithPython(none.out);
    EXPECT_EQ(table.header, ColumnNames(BatchColumns));
    EXPECT_TRUE(table.rows.empty());
}

TEST(KivoraCalc, ABatchFromAFileAndItsHeaderErrors) {
    const ScratchFolder scratch;
    std::ofstream(scratch.Path() / "sweep.csv") << "waveform,angle\n1,12\n3,20\n";
    const Outcome fromFile = RunCalc({"--batch", (scratch.Path() / "sweep.csv").string()});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const std::vector<std::string> lines = Split(fromFile.out, '\n');
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[1])["conditions"]["Rectification"], 3);
    EXPECT_EQ(json::parse(lines[1])["conditions"]["TargetAngle"], 20.0);

    // Names as spreadsheets write them: in any case, quoted; values quoted too.
    const std::string spreadsheet[] = {
        "\"KV\",\"Al\",WAVEFORM\n\"80\",1,2\n",
        "\"--kv\" , \"al\",\"waveform\"\r\n 80 ,\"1\",\"2\"\r\n",
        "Kv,aL,\"Waveform\"\n\n80,1,2\n",
    };
    Invocation plain{{"--batch", "-"}};
    plain.input = "kv,al,waveform\n80,1,2\n";
    // The same computation, whatever line it stands on.
    const auto computed = [](const std::string& out) {
        json object = json::parse(out);
        object.erase("line");
        return object;
    };
    const json expected = computed(RunCalcWith(plain).out);
    for (const std::string& text : spreadsheet) {
        Invocation batch{{"--batch", "-"}};
        batch.input = text;
        const Outcome run = RunCalcWith(batch);
        ASSERT_EQ(run.status, 0) << text << run.err;
        EXPECT_EQ(computed(run.out), expected) << text;
    }

    // Nothing computed and a usage error: the input cannot be read or its header is wrong.
    const std::pair<std::string, const char*> headers[] = {
        {"", "no header"},
        {"kv,voltage\n80,80\n", "'voltage'"},
        {"kv,--kv\n80,80\n", "'kv' twice"},
        {"KV,\"kv\"\n80,80\n", "'kv' twice"},
        {"kv,,al\n80,,1\n", "''"},
        {"\"kv,al\"\n80\n", "'kv,al'"},
        {"\"kv\n80\n", "line 1: a quoted value is not closed"},
        // As some spreadsheets save CSV where the comma is the decimal sign.
        {"kv;al\n80;1\n", "separated by semicolons"},
        {"\"kv\";\"al\"\n80;1,5\n", "separated by semicolons"},
    };
    for (const auto& [text, part] : headers) {
        Invocation batch{{"--batch", "-"}};
        batch.input = text;
        const Outcome run = RunCalcWith(batch);
        EXPECT_EQ(run.status, 2) << text;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
    }
    const Outcome missing = RunCalc({"--batch", (scratch.Path() / "none.csv").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("none.csv"), std::string::npos) << missing.err;
}

std::shared_ptr<const CoefficientTable> Table() {
    static const std::shared_ptr<const CoefficientTable> table = LoadCoefficients().Table;
    return table;
}

// The calculator matches as the core does, on the tube its options describe, and computes the
// rest of its output as at that added aluminium given with --al.
TEST(KivoraCalc, MatchedHvl1AndStandardQualitiesAreTheCoresMatch) {
    const ReferenceQualitiesLoad qualities = LoadReferenceQualities(ReferenceQualitiesFileName);
    ASSERT_EQ(qualities.Error, std::nullopt);
    for (const ReferenceQuality& quality : qualities.Qualities) {
        const Outcome run =
            RunCalc({"--rqr", std::to_string(quality.Number), "--angle", "16", "--inherent", "2"});
        ASSERT_EQ(run.status, 0) << quality.Name() << run.err;
        const json j = run.Json();
        const HvlMatch match =
            MatchReferenceQuality(Table(), {.TargetAngle = 16, .InherentFiltration = 2}, quality);
        ASSERT_EQ(match.Reach, HvlReach::Matched) << quality.Name();
        EXPECT_EQ(j["beam"]["MatchedAluminium"], match.Aluminium) << quality.Name();
        EXPECT_EQ(j["beam"]["HVL1"], match.Beam.Quality.HVL1) << quality.Name();
        EXPECT_EQ(j["beam"]["HVL2"], match.Beam.Quality.HVL2) << quality.Name();
        EXPECT_EQ(j["beam"]["TargetHVL1"], quality.HVL1);
        EXPECT_EQ(j["conditions"]["TubeVoltage"], quality.TubeVoltage);
        EXPECT_EQ(j["conditions"]["Rectification"], 1);
        EXPECT_EQ(j["quality"], json({{"Name", quality.Name()},
                                      {"TubeVoltage", quality.TubeVoltage},
                                      {"HVL1", quality.HVL1},
                                      {"HomogeneityCoefficient", quality.Homogeneity}}));
    }

    const std::vector<std::string> tube = {"--kv", "95", "--waveform", "3", "--cu", "0.1"};
    std::vector<std::string> args = tube;
    args.insert(args.end(), {"--match-hvl1", "5.5"});
    const Outcome matched = RunCalc(args);
    ASSERT_EQ(matched.status, 0) << matched.err;
    const HvlMatch match = MatchHvl1(Table(),
                                     {.Conditions = {.TubeVoltage = 95, .AddedCopper = 0.1},
                                      .Rectification = Waveform::SinglePhaseFullWave},
                                     5.5);
    ASSERT_EQ(match.Reach, HvlReach::Matched);
    json j = matched.Json();
    EXPECT_EQ(j["beam"]["MatchedAluminium"], match.Aluminium);
    EXPECT_EQ(j["beam"]["HVL1"], 5.5);
    EXPECT_EQ(j.count("quality"), 0u);

    // As the calculator writes numbers: the shortest text that reads back to the same double.
    char text[32];
    const std::string aluminium(text, std::to_chars(text, text + sizeof text, match.Aluminium).ptr);
    args = tube;
    args.insert(args.end(), {"--al", aluminium});
    json plain = RunCalc(args).Json();
    j["beam"].erase("MatchedAluminium");
    j["beam"].erase("TargetHVL1");
    EXPECT_EQ(j, plain) << "everything else as computed at that aluminium";

    // In CSV the aluminium goes to standard error; the bins are those of the same beam.
    args = tube;
    args.insert(args.end(), {"--match-hvl1", "5.5", "--format", "csv"});
    const Outcome csv = RunCalc(args);
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_NE(csv.err.find("--match-hvl1: computed with " + aluminium + " mm of added aluminium"),
              std::string::npos)
        << csv.err;
    args = tube;
    args.insert(args.end(), {"--al", aluminium, "--format", "csv"});
    EXPECT_EQ(csv.out, RunCalc(args).out);
}

// No aluminium in 0–20 mm reaches it: the side in the program's words, nothing on standard
// output, status 1 as for a rejected condition.
TEST(KivoraCalc, AnHvl1OutOfReachIsRefusedWithItsSide) {
    const HvlMatch bare = MatchHvl1(Table(), {.Conditions = {.TubeVoltage = 100}}, 1e-9);
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--match-hvl1", "0.5"}, "--match-hvl1: " + Ja(*MatchWarning(bare))},
        {{"--match-hvl1", "1e999"}, "を超えています（Al 20 mm の値）"},
        {{"--match-hvl1", "40"}, "を超えています（Al 20 mm の値）"},
        {{"--rqr", "10", "--cu", "2"}, "--rqr: 第1半価層が "},
        {{"--rqr", "2", "--inherent", "6"}, "未満です（付加フィルタなしの管球の値）"},
        {{"--match-hvl1", "3", "--angle", "0"}, "--angle: " + Ja({MessageCode::TargetAngle})},
        {{"--match-hvl1", "3", "--kv", "200", "--strict"},
         "--kv: " + Ja({MessageCode::MaxVoltage})},
    };
    for (const auto& c : cases) {
        const Outcome run = RunCalcJa(c.args);
        EXPECT_EQ(run.status, 1) << c.args[1];
        EXPECT_EQ(run.out, "") << c.args[1];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args[1] << ": " << run.err;
    }
}

TEST(KivoraCalc, ConflictingOrBadMatchOptionsAreACommandLineError) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--rqr", "5", "--kv", "70"}, "--rqr: cannot be used with --kv"},
        {{"--rqr", "5", "--waveform", "1"}, "--rqr: cannot be used with --waveform"},
        {{"--rqr", "5", "--al", "0"}, "--rqr: cannot be used with --al"},
        {{"--rqr", "5", "--match-hvl1", "2"}, "--rqr: cannot be used with --match-hvl1"},
        {{"--rqr", "5", "--batch", "-"}, "--rqr: cannot be used with --batch"},
        {{"--match-hvl1", "2", "--al", "1"}, "--match-hvl1: cannot be used with --al"},
        {{"--match-hvl1", "2", "--batch", "-"}, "--match-hvl1: cannot be used with --batch"},
        {{"--rqr", "1"}, "'1' is not 2 to 10"},
        {{"--rqr", "11"}, "'11' is not 2 to 10"},
        {{"--rqr", "RQR5"}, "'RQR5' is not 2 to 10"},
        {{"--match-hvl1", "abc"}, "'abc' is not a number"},
        {{"--match-hvl1", "nan"}, "'nan' is not a number"},
        {{"--match-hvl1", "-1"}, "'-1' is not more than 0 mm"},
        {{"--match-hvl1", "0"}, "'0' is not more than 0 mm"},
        {{"--match-hvl1", "-1e999"}, "'-1e999' is not more than 0 mm"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome run = RunCalc(args);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << message;
    }
}

// rqr-qualities.tsv is looked for as the table is, and read only for --rqr.
TEST(KivoraCalc, TheQualitiesFileIsNeededOnlyForRqr) {
    const ScratchFolder scratch;
    const fs::path bin = scratch.Path() / "bin";
    fs::create_directories(bin);
    fs::copy_file(KIVORA_CALC, bin / "kivora-calc");
    fs::copy_file(fs::path(KIVORA_CALC).parent_path() / CoefficientFileName,
                  bin / CoefficientFileName);
    const fs::path work = scratch.Path() / "work";
    fs::create_directories(work);
    EXPECT_EQ(RunCalcWith(Invocation{{"--match-hvl1", "4"}, bin / "kivora-calc", work}).status, 0);
    const Outcome missing = RunCalcWith(Invocation{{"--rqr", "5"}, bin / "kivora-calc", work});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find((work / ReferenceQualitiesFileName).string()), std::string::npos)
        << missing.err;
    std::ofstream(work / ReferenceQualitiesFileName) << "quality\n";
    const Outcome damaged = RunCalcWith(
        Invocation{{"--rqr", "5"}, bin / "kivora-calc", work, Output::File, {}, Japanese});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find("見出しの行が違います"), std::string::npos) << damaged.err;
    fs::copy_file(ReferenceQualitiesFileName, bin / ReferenceQualitiesFileName);
    fs::remove(work / ReferenceQualitiesFileName);
    EXPECT_EQ(RunCalcWith(Invocation{{"--rqr", "5"}, bin / "kivora-calc", work}).status, 0)
        << "beside the program";
}

// Every option the program takes and every field and column it writes is in its manual page.
TEST(KivoraCalc, TheManualPageDocumentsEveryOptionFieldAndColumn) {
    const std::string page = Slurp(KIVORA_MANUAL_PAGE);
    ASSERT_FALSE(page.empty()) << KIVORA_MANUAL_PAGE;
    // Words in the page's own spelling: "\-" for each hyphen, a name not part of a longer one.
    const auto documented = [&page](std::string word) {
        word = std::regex_replace(word, std::regex("-"), R"(\-)");
        const std::regex alone("(^|[^A-Za-z0-9_])" +
                               std::regex_replace(word, std::regex(R"(\\)"), R"(\\)") +
                               "($|[^A-Za-z0-9_])");
        return std::regex_search(page, alone);
    };

    const std::string help = RunCalc({"--help"}).out;
    const std::regex option("--[a-z][a-z0-9-]*");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    EXPECT_GE(options.size(), 14u) << help;
    for (const std::string& name : options) EXPECT_TRUE(documented(name)) << name;

    std::set<std::string> fields;
    const auto collect = [&fields](const json& value, const auto& self) -> void {
        if (value.is_object()) {
            for (const auto& [key, inner] : value.items()) {
                fields.insert(key);
                self(inner, self);
            }
        } else if (value.is_array()) {
            for (const json& inner : value) self(inner, self);
        }
    };
    collect(RunCalc({"--kv", "200", "--scale", "1", "1e8", "--bins"}).Json(), collect);
    collect(RunCalc({"--rqr", "5"}).Json(), collect);
    collect(RunCalc({"--mas", "10", "--tube-output", "45", "--tube-output-kv", "80"}).Json(),
            collect);
    collect(RunCalc({"--al", "1", "--mas", "10", "--fsd", "100"}).Json(), collect);
    collect(RunCalc({"--kv", "40", "--mas", "10", "--fsd", "100"}).Json(), collect);
    collect(RunCalc({"--mas", "10", "--fsd", "100", "--exam", "chest-pa"}).Json(), collect);
    collect(RunCalc({"--mas", "10", "--fsd", "100", "--exam", "chest-screening"}).Json(), collect);
    Invocation batch{{"--batch", "-"}};
    batch.input = "kv\n80\n";
    collect(RunCalcWith(batch).Json(), collect);
    EXPECT_GE(fields.size(), 30u);
    for (const std::string& name : fields) EXPECT_TRUE(documented(name)) << name;

    const std::string csv = RunCalc({"--format", "csv"}).out;
    for (const std::string& column : Split(csv.substr(0, csv.find('\n')), ','))
        EXPECT_TRUE(documented(column)) << column;
    batch.args = {"--batch", "-",     "--format", "csv",    "--mas",
                  "1",       "--fsd", "100",      "--exam", "skull-ap"};
    const std::string table = RunCalcWith(batch).out;
    for (const std::string& column : Split(table.substr(0, table.find('\n')), ','))
        EXPECT_TRUE(documented(column)) << column;

    // The examinations --exam takes are listed by hand in both: every one of the table's.
    for (const ReferenceLevel* exam : ReferenceExams()) {
        EXPECT_TRUE(documented(std::string(exam->Exam))) << exam->Exam;
        EXPECT_TRUE(std::regex_search(help, std::regex(std::string(exam->Exam) + R"(\s+\()")))
            << exam->Exam;
    }

    for (const char* status : {"0", "1", "2", "3"})
        EXPECT_NE(page.find(std::string(".B ") + status + "\n"), std::string::npos)
            << "exit status " << status;
}

// The output: the typical tube by default, a tube calibrated from one reading at 1 m when given,
// and the air kerma, exposure and dose to water for an mAs at a distance.
TEST(KivoraCalc, OutputIsTheTubesAirKermaPerMasAtOneMetre) {
    const json typical = RunCalc({"--kv", "80"}).Json()["output"];
    EXPECT_EQ(typical["TubeSource"], "typical");
    EXPECT_NEAR(typical["AirKermaPerMas_uGy"].get<double>(), SurveyOutput(80),
                1e-12 * SurveyOutput(80));
    EXPECT_FALSE(typical.contains("AirKerma_Gy")) << "no mAs, no air kerma";

    const std::vector<std::string> reading = {"--tube-output", "45", "--tube-output-kv", "80",
                                              "--waveform",    "3"};
    const auto output = [&](std::vector<std::string> args) {
        args.insert(args.end(), reading.begin(), reading.end());
        const Outcome run = RunCalc(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.Json()["output"];
    };
    const json at80 = output({"--kv", "80"});
    EXPECT_EQ(at80["TubeSource"], "reading");
    EXPECT_NEAR(at80["AirKermaPerMas_uGy"].get<double>(), 45, 1e-12);
    // Another voltage of the same tube: the reading times the model's ratio.
    const json at110 = output({"--kv", "110"});
    const auto beam = [](double kV) {
        return SnapshotBeam(Table(), {{.TubeVoltage = kV}, Waveform::SinglePhaseFullWave});
    };
    EXPECT_NEAR(at110["AirKermaPerMas_uGy"].get<double>(), 45 * RelativeOutput(beam(110), beam(80)),
                1e-9);

    // Linear in the mAs, inverse square in the distance.
    const json dose = output({"--kv", "80", "--mas", "20", "--distance", "150"});
    EXPECT_EQ(dose["mAs"], 20.0);
    EXPECT_EQ(dose["Distance_cm"], 150.0);
    EXPECT_NEAR(dose["AirKerma_Gy"].get<double>(), 45 * 20 * 1e-6 / (1.5 * 1.5), 1e-15);
    const json atOneMetre = output({"--kv", "80", "--mas", "20"});
    EXPECT_EQ(atOneMetre["Distance_cm"], 100.0);
    EXPECT_NEAR(atOneMetre["AirKerma_Gy"].get<double>(), 45 * 20 * 1e-6, 1e-15);
    EXPECT_NEAR(dose["WaterDose_Gy"].get<double>() / dose["AirKerma_Gy"].get<double>(),
                atOneMetre["WaterDose_Gy"].get<double>() / atOneMetre["AirKerma_Gy"].get<double>(),
                1e-12);
    EXPECT_GT(dose["Exposure_C_per_kg"].get<double>(), 0);

    // Each line of a batch has its own.
    Invocation batch{{"--batch", "-", "--mas", "10"}};
    batch.input = "kv\n80\n120\n";
    const Outcome lines = RunCalcWith(batch);
    ASSERT_EQ(lines.status, 0) << lines.err;
    const std::vector<std::string> objects = Split(lines.out, '\n');
    ASSERT_EQ(objects.size(), 2u);
    for (const std::string& object : objects)
        EXPECT_GT(json::parse(object)["output"]["AirKerma_Gy"].get<double>(), 0) << object;
}

// A batch's lines may carry their own mAs and distance; its CSV gives the output of every line and,
// once an mAs is asked for, the doses at the distance, as the JSON of the same line does.
TEST(KivoraCalc, ABatchCarriesTheOutputAndTheDosesOfEachLine) {
    Invocation batch{{"--batch", "-", "--distance", "200", "--mas", "4"}};
    batch.input = "kv,MAS,\"distance\"\n80,10,\n90,,50\n100,,\n110,x,\n120,0,70\n";
    // Line by line, in JSON: the line's own values, else the options'.
    const Outcome jsonRun = RunCalcWith(batch);
    EXPECT_EQ(jsonRun.status, 1);
    EXPECT_NE(jsonRun.err.find("line 5: mas: 'x' is not a number above 0"), std::string::npos)
        << jsonRun.err;
    EXPECT_NE(jsonRun.err.find("line 6: mas: '0' is not a number above 0"), std::string::npos)
        << jsonRun.err;
    std::map<int, json> objects;
    for (const std::string& line : Split(jsonRun.out, '\n')) {
        const json object = json::parse(line);
        objects[object["line"].get<int>()] = object;
    }
    ASSERT_EQ(objects.size(), 3u);
    const std::tuple<int, double, double> expected[] = {{2, 10, 200}, {3, 4, 50}, {4, 4, 200}};
    for (const auto& [line, mas, distance] : expected) {
        EXPECT_EQ(objects[line]["output"]["mAs"], mas) << "line " << line;
        EXPECT_EQ(objects[line]["output"]["Distance_cm"], distance) << "line " << line;
    }

    // In CSV, the same values in their columns.
    batch.args.insert(batch.args.end(), {"--format", "csv"});
    const CsvTable table = ReadWithPython(RunCalcWith(batch).out);
    EXPECT_EQ(table.header, ColumnNames(BatchColumns, DoseColumns));
    ASSERT_EQ(table.rows.size(), objects.size());
    for (const std::vector<std::string>& row : table.rows) {
        const json& object = objects.at(std::stoi(row.at(0)));
        for (std::size_t c = 1; c < row.size(); ++c) {
            const Column& column = c < std::size(BatchColumns)
                                       ? BatchColumns[c]
                                       : DoseColumns[c - std::size(BatchColumns)];
            EXPECT_EQ(ReadDouble(row[c]), object.at(column.field).get<double>())
                << "line " << row[0] << ", " << column.name;
        }
    }

    // Without an mAs anywhere, no dose columns; with a mas column, empty cells where a line has
    // none; a distance needs an mAs.
    batch.args = {"--batch", "-", "--format", "csv"};
    batch.input = "kv\n80\n";
    EXPECT_EQ(ReadWithPython(RunCalcWith(batch).out).header, ColumnNames(BatchColumns));
    batch.input = "kv,mas,distance\n80,,\n80,2,\n80,,70\n";
    const Outcome partial = RunCalcWith(batch);
    EXPECT_EQ(partial.status, 1);
    EXPECT_NE(partial.err.find("line 4: distance: needs an mAs"), std::string::npos) << partial.err;
    const CsvTable some = ReadWithPython(partial.out);
    ASSERT_EQ(some.rows.size(), 2u);
    EXPECT_EQ(some.rows[0].back(), "");
    EXPECT_EQ(some.rows[0].size(), some.header.size());
    EXPECT_NE(some.rows[1].back(), "");
}

TEST(KivoraCalc, BadOutputOptionsAreACommandLineError) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--mas", "0"}, "--mas: '0' is not a number above 0"},
        {{"--mas", "-5"}, "--mas: '-5' is not a number above 0"},
        {{"--mas", "1e999"}, "--mas: '1e999' is not a number above 0"},
        {{"--mas", "ten"}, "--mas: 'ten' is not a number"},
        {{"--distance", "100"}, "--distance: needs --mas"},
        {{"--mas", "10", "--distance", "0"}, "--distance: '0' is not a number above 0"},
        {{"--tube-output", "45"}, "--tube-output: needs --tube-output-kv"},
        {{"--tube-output-kv", "80"}, "--tube-output-kv: needs --tube-output"},
        {{"--tube-output", "-45", "--tube-output-kv", "80"},
         "--tube-output: '-45' is not a number above 0"},
        {{"--tube-output", "45", "--tube-output-kv", "29"},
         "--tube-output-kv: '29' is not 30 to 150"},
        {{"--tube-output", "45", "--tube-output-kv", "151"},
         "--tube-output-kv: '151' is not 30 to 150"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome run = RunCalc(args);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << message;
    }
}

// The entrance dose: the output at 1 m times the mAs, moved to the skin by the inverse square,
// times the table's backscatter factor for the beam's voltage and HVL1 and the field; --distance
// has no part in it.
TEST(KivoraCalc, TheEntranceDoseIsTheIncidentAirKermaTimesTheBackscatterFactor) {
    const struct {
        std::vector<std::string> args;
        double mas, fsd, field;
    } cases[] = {
        {{"--kv", "80", "--al", "3", "--mas", "20", "--fsd", "70", "--field", "15"}, 20, 70, 15},
        // Between two voltages of the table, on a single-phase tube, the field by default.
        {{"--kv", "75", "--al", "2", "--waveform", "3", "--mas", "8", "--fsd", "100"}, 8, 100, 25},
        {{"--kv", "120", "--cu", "0.1", "--mas", "2.5", "--fsd", "115", "--field", "35",
          "--distance", "40"},
         2.5,
         115,
         35},
        {{"--kv", "50", "--al", "2", "--mas", "40", "--fsd", "55.5", "--field", "5"}, 40, 55.5, 5},
        // A calibrated tube's output carries through to the skin.
        {{"--kv", "90", "--al", "2.5", "--mas", "16", "--fsd", "90", "--tube-output", "60",
          "--tube-output-kv", "70"},
         16,
         90,
         25},
    };
    for (const auto& c : cases) {
        const std::string name = c.args[1] + " kV";
        const Outcome run = RunCalc(c.args);
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(run.err, "") << name;
        const json report = run.Json();
        const json& entrance = report.at("entrance");
        EXPECT_EQ(entrance.at("mAs"), c.mas) << name;
        EXPECT_EQ(entrance.at("FocusSkinDistance_cm"), c.fsd) << name;
        EXPECT_EQ(entrance.at("FieldSide_cm"), c.field) << name;
        const double incident = entrance.at("IncidentAirKerma_mGy");
        const double perMas = report.at("output").at("AirKermaPerMas_uGy");  // µGy/mAs at 1 m
        const double expected = perMas * c.mas * 1e-3 * (100 / c.fsd) * (100 / c.fsd);
        EXPECT_NEAR(incident, expected, 1e-12 * expected) << name;
        const Backscatter backscatter =
            BackscatterFactor(report["conditions"]["TubeVoltage"], report["beam"]["HVL1"], c.field);
        ASSERT_FALSE(backscatter.Refusal) << name;
        EXPECT_NEAR(entrance.at("BackscatterFactor").get<double>(), backscatter.Factor, 1e-12)
            << name;
        EXPECT_GT(backscatter.Factor, 1) << name;
        EXPECT_NEAR(entrance.at("EntranceSurfaceAirKerma_mGy").get<double>(),
                    incident * backscatter.Factor, 1e-12 * incident * backscatter.Factor)
            << name;
    }
    EXPECT_FALSE(RunCalc({"--al", "1", "--mas", "10"}).Json().contains("entrance"))
        << "no focus-skin distance, no entrance dose";
}

// What cannot be read is a command-line error, as with --mas and --distance; a beam the table of
// backscatter factors does not reach is computed and written, its entrance object giving the
// reason in place of the figures, with the message on stderr and exit status 1.
TEST(KivoraCalc, AnEntranceDoseOutOfTheTablesReachIsRefused) {
    const std::pair<std::vector<std::string>, std::string> usage[] = {
        {{"--fsd", "100"}, "--fsd: needs --mas"},
        {{"--mas", "10", "--fsd", "0"}, "--fsd: '0' is not a number above 0"},
        {{"--mas", "10", "--fsd", "-100"}, "--fsd: '-100' is not a number above 0"},
        {{"--mas", "10", "--fsd", "far"}, "--fsd: 'far' is not a number"},
        {{"--mas", "10", "--field", "20"}, "--field: needs --fsd"},
        {{"--mas", "10", "--fsd", "100", "--field", "4"}, "--field: '4' is not 5 to 35 cm"},
        {{"--mas", "10", "--fsd", "100", "--field", "36"}, "--field: '36' is not 5 to 35 cm"},
        {{"--mas", "10", "--fsd", "100", "--field", "4.99"}, "--field: '4.99' is not 5 to 35 cm"},
        {{"--mas", "10", "--fsd", "100", "--field", "0"}, "--field: '0' is not a number above 0"},
    };
    for (const auto& [args, message] : usage) {
        const Outcome run = RunCalc(args);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << message;
    }

    const std::pair<std::vector<std::string>, MessageCode> refused[] = {
        {{"--kv", "40", "--al", "1"}, MessageCode::BackscatterVoltageOutside},
        // Behind 2 mm of copper the HVL1 is beyond the hardest beam of the table at 80 kV.
        {{"--kv", "80", "--cu", "2"}, MessageCode::BackscatterHvlOutside},
        // With 1 mm Al of inherent filtration, far below its softest.
        {{"--kv", "80", "--inherent", "1"}, MessageCode::BackscatterHvlOutside},
    };
    for (const auto& [conditions, code] : refused) {
        std::vector<std::string> args = conditions;
        args.insert(args.end(), {"--mas", "10", "--fsd", "100", "--field", "20"});
        const Outcome run = RunCalcJa(args);
        EXPECT_EQ(run.status, 1) << args[1];
        const json report = run.Json();
        EXPECT_GT(report["output"]["AirKerma_Gy"].get<double>(), 0) << args[1];
        // The reason as the core gives it for the beam the calculator computed.
        const std::optional<Message> why =
            BackscatterFactor(report["conditions"]["TubeVoltage"], report["beam"]["HVL1"], 20)
                .Refusal;
        ASSERT_TRUE(why) << args[1];
        EXPECT_EQ(why->Code, code) << args[1];
        const json& entrance = report["entrance"];
        EXPECT_EQ(entrance["code"], MessageCodeName(code)) << args[1];
        EXPECT_EQ(entrance["text"], Ja(*why)) << args[1];
        EXPECT_EQ(entrance["FocusSkinDistance_cm"], 100.0) << args[1];
        EXPECT_EQ(entrance["FieldSide_cm"], 20.0) << args[1];
        for (const char* figure :
             {"IncidentAirKerma_mGy", "BackscatterFactor", "EntranceSurfaceAirKerma_mGy"})
            EXPECT_FALSE(entrance.contains(figure)) << args[1] << ": " << figure;
        EXPECT_EQ(run.err, "kivora-calc: --fsd: " + Ja(*why) + "; no entrance surface air kerma\n");
    }
}

// A batch's lines may carry their own focus-skin distance and field; its CSV has the entrance
// columns once one is asked for, empty where a line has none or the table does not reach its beam.
TEST(KivoraCalc, ABatchCarriesTheEntranceDoseOfEachLine) {
    Invocation batch{{"--batch", "-"}};
    batch.input =
        "kv,al,mas,FSD,\"field\"\n"
        "80,3,10,100,\n"
        "90,3,10,,\n"
        "120,2,5,80,10\n"
        "80,3,,100,\n"
        "80,3,1,100,4\n"
        "80,3,1,,20\n"
        "80,3,1,100,x\n"
        "80,3,1,0,\n"
        "45,0,1,100,\n";
    // Each computed line as the same conditions given as options.
    const std::pair<int, std::vector<std::string>> computed[] = {
        {2, {"--kv", "80", "--al", "3", "--mas", "10", "--fsd", "100"}},
        {3, {"--kv", "90", "--al", "3", "--mas", "10"}},
        {4, {"--kv", "120", "--al", "2", "--mas", "5", "--fsd", "80", "--field", "10"}},
        {10, {"--kv", "45", "--al", "0", "--mas", "1", "--fsd", "100"}},
    };
    const Outcome lines = RunCalcWith(batch);
    EXPECT_EQ(lines.status, 1);
    const std::string belowTable = RunCalc(computed[3].second).err;
    EXPECT_EQ(lines.err,
              "kivora-calc: line 5: fsd: needs an mAs (a mas column or --mas)\n"
              "kivora-calc: line 6: field: '4' is not 5 to 35 cm, the sides of the backscatter "
              "table\n"
              "kivora-calc: line 7: field: needs a focus-skin distance (an fsd column or --fsd)\n"
              "kivora-calc: line 8: field: 'x' is not a number above 0\n"
              "kivora-calc: line 9: fsd: '0' is not a number above 0\n"
              "kivora-calc: line 10: " +
                  belowTable.substr(std::string("kivora-calc: ").size()));
    const std::map<int, json> objects = ObjectsByLine(lines.out);
    ASSERT_EQ(objects.size(), std::size(computed));
    for (const auto& [line, args] : computed)
        EXPECT_EQ(objects.at(line), RunCalc(args).Json()) << "line " << line;

    // In CSV, the same values in their columns; empty where the JSON has none.
    batch.args.insert(batch.args.end(), {"--format", "csv"});
    const CsvTable table = ReadWithPython(RunCalcWith(batch).out);
    EXPECT_EQ(table.header, ColumnNames(BatchColumns, DoseColumns, EntranceColumns));
    ASSERT_EQ(table.rows.size(), objects.size());
    std::vector<Column> columns(std::begin(BatchColumns), std::end(BatchColumns));
    columns.insert(columns.end(), std::begin(DoseColumns), std::end(DoseColumns));
    columns.insert(columns.end(), std::begin(EntranceColumns), std::end(EntranceColumns));
    for (const std::vector<std::string>& row : table.rows) {
        const json& object = objects.at(std::stoi(row.at(0)));
        for (std::size_t c = 1; c < row.size(); ++c) {
            if (object.contains(columns[c].field))
                EXPECT_EQ(ReadDouble(row[c]), object.at(columns[c].field).get<double>())
                    << "line " << row[0] << ", " << columns[c].name;
            else
                EXPECT_EQ(row[c], "") << "line " << row[0] << ", " << columns[c].name;
        }
    }
    // Line 3 has no entrance; line 10 has its distance and field, not the figures.
    EXPECT_EQ(table.rows[1].back(), "");
    EXPECT_EQ(table.rows[1][table.header.size() - std::size(EntranceColumns)], "");
    EXPECT_EQ(table.rows[3][table.header.size() - std::size(EntranceColumns)], "100");

    // --fsd holds for every line, each with its own field or the default.
    batch.args = {"--batch", "-", "--mas", "2", "--fsd", "90"};
    batch.input = "kv,al,field\n80,3,\n100,3,30\n";
    const Outcome fromOptions = RunCalcWith(batch);
    ASSERT_EQ(fromOptions.status, 0) << fromOptions.err;
    const std::vector<std::string> both = Split(fromOptions.out, '\n');
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(json::parse(both[0])["entrance"]["FieldSide_cm"], 25.0);
    EXPECT_EQ(json::parse(both[1])["entrance"]["FieldSide_cm"], 30.0);
    EXPECT_EQ(json::parse(both[1])["entrance"]["FocusSkinDistance_cm"], 90.0);
}

// With an examination the entrance surface air kerma is set beside its reference level: the
// level for the beam's voltage (the chest's changes at 100 kV), the ratio, above only beyond it.
TEST(KivoraCalc, TheEntranceDoseIsSetBesideTheExaminationsReferenceLevel) {
    struct Case {
        std::vector<std::string> args;
        double level;  // mGy
        bool above;
    };
    const Case cases[] = {
        {{"--kv", "90", "--mas", "2", "--fsd", "180", "--exam", "chest-pa"}, 0.4, false},
        {{"--kv", "100", "--mas", "2", "--fsd", "180", "--exam", "chest-pa"}, 0.3, false},
        {{"--kv", "125", "--al", "1", "--mas", "4", "--fsd", "180", "--exam", "chest-screening"},
         0.2,
         false},
        {{"--kv", "80", "--mas", "20", "--fsd", "100", "--field", "35", "--exam", "lumbar-ap"},
         3.5,
         false},
        // A lateral lumbar spine at a short distance and a large mAs lies beyond its level.
        {{"--kv", "90", "--mas", "100", "--fsd", "70", "--field", "20", "--exam", "lumbar-lat"},
         9,
         true},
        {{"--kv", "60", "--waveform", "2", "--mas", "10", "--fsd", "80", "--exam", "infant-hip"},
         0.2,
         true},
    };
    for (const Case& c : cases) {
        const std::string name = c.args.back() + " at " + c.args[1] + " kV";
        const Outcome run = RunCalc(c.args);
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(run.err, "") << name;
        const json report = run.Json();
        const json& entrance = report["entrance"];
        const json& level = entrance["ReferenceLevel"];
        EXPECT_EQ(level["Exam"], c.args.back()) << name;
        EXPECT_EQ(level["Level_mGy"], c.level) << name;
        const double esak = entrance["EntranceSurfaceAirKerma_mGy"];
        EXPECT_DOUBLE_EQ(level["Ratio"].get<double>(), esak / c.level) << name;
        EXPECT_EQ(level["Above"], c.above) << name;
        EXPECT_EQ(level["Above"], esak > c.level) << name;
    }

    // What cannot be asked is a command-line error.
    const std::pair<std::vector<std::string>, std::string> usage[] = {
        {{"--mas", "10", "--exam", "chest-pa"}, "--exam: needs --fsd"},
        {{"--mas", "10", "--fsd", "100", "--exam", "chest"},
         "--exam: 'chest' is not one of chest-pa, chest-screening, abdomen-ap,"},
        {{"--mas", "10", "--fsd", "100", "--exam", "Chest-PA"}, "--exam: 'Chest-PA' is not one of"},
        {{"--mas", "10", "--fsd", "100", "--exam", ""}, "--exam: '' is not one of"},
    };
    for (const auto& [args, message] : usage) {
        const Outcome run = RunCalc(args);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << message;
    }

    // A level not set at the beam's voltage: all else written, the reason in place of the level's
    // figures and on stderr, exit status 1.
    const Outcome soft =
        RunCalcJa({"--kv", "80", "--mas", "2", "--fsd", "180", "--exam", "chest-screening"});
    EXPECT_EQ(soft.status, 1);
    const json report = soft.Json();
    const json& entrance = report["entrance"];
    EXPECT_GT(entrance["EntranceSurfaceAirKerma_mGy"].get<double>(), 0);
    const std::string why = Ja(Message{MessageCode::ReferenceLevelVoltageOutside, {80}});
    EXPECT_EQ(entrance["ReferenceLevel"], (json{{"Exam", "chest-screening"},
                                                {"code", "ReferenceLevelVoltageOutside"},
                                                {"text", why}}));
    EXPECT_EQ(soft.err, "kivora-calc: --exam: " + why + "\n");

    // No entrance surface air kerma, nothing to judge: only the table's reason is given.
    const Outcome below =
        RunCalc({"--kv", "40", "--mas", "2", "--fsd", "100", "--exam", "skull-ap"});
    EXPECT_EQ(below.status, 1);
    EXPECT_FALSE(below.Json()["entrance"].contains("ReferenceLevel"));
    EXPECT_EQ(below.err.find("--exam"), std::string::npos) << below.err;
}

// A batch's lines may name their own examination; its CSV has the reference columns once one is
// asked for, empty where a line has none or no level to judge against.
TEST(KivoraCalc, ABatchCarriesTheReferenceLevelOfEachLine) {
    Invocation batch{{"--batch", "-", "--mas", "10", "--fsd", "100"}};
    batch.input =
        "kv,Exam\n"
        "80,lumbar-ap\n"
        "80,\n"
        "120,chest-pa\n"
        "80,chest-screening\n"
        "80,knee\n"
        "40,skull-ap\n";
    const std::pair<int, std::vector<std::string>> computed[] = {
        {2, {"--kv", "80", "--mas", "10", "--fsd", "100", "--exam", "lumbar-ap"}},
        {3, {"--kv", "80", "--mas", "10", "--fsd", "100"}},
        {4, {"--kv", "120", "--mas", "10", "--fsd", "100", "--exam", "chest-pa"}},
        {5, {"--kv", "80", "--mas", "10", "--fsd", "100", "--exam", "chest-screening"}},
        {7, {"--kv", "40", "--mas", "10", "--fsd", "100", "--exam", "skull-ap"}},
    };
    const Outcome lines = RunCalcWith(batch);
    EXPECT_EQ(lines.status, 1);
    EXPECT_NE(lines.err.find("kivora-calc: line 5: --exam: "), std::string::npos) << lines.err;
    EXPECT_NE(lines.err.find("kivora-calc: line 6: exam: 'knee' is not one of chest-pa,"),
              std::string::npos)
        << lines.err;
    const std::map<int, json> objects = ObjectsByLine(lines.out);
    ASSERT_EQ(objects.size(), std::size(computed));
    for (const auto& [line, args] : computed)
        EXPECT_EQ(objects.at(line), RunCalc(args).Json()) << "line " << line;

    batch.args.insert(batch.args.end(), {"--format", "csv"});
    const CsvTable table = ReadWithPython(RunCalcWith(batch).out);
    EXPECT_EQ(table.header,
              ColumnNames(BatchColumns, DoseColumns, EntranceColumns, ReferenceColumns));
    ASSERT_EQ(table.rows.size(), objects.size());
    const std::size_t exam = table.header.size() - std::size(ReferenceColumns);
    for (const std::vector<std::string>& row : table.rows) {
        const json& object = objects.at(std::stoi(row.at(0)));
        for (std::size_t c = exam; c < row.size(); ++c) {
            const Column& column = ReferenceColumns[c - exam];
            const std::string where = "line " + row[0] + ", " + column.name;
            if (!object.contains(column.field))
                EXPECT_EQ(row[c], "") << where;
            else if (object.at(column.field).is_string())
                EXPECT_EQ(row[c], object.at(column.field).get<std::string>()) << where;
            else if (object.at(column.field).is_boolean())
                EXPECT_EQ(row[c], object.at(column.field).get<bool>() ? "true" : "false") << where;
            else
                EXPECT_EQ(ReadDouble(row[c]), object.at(column.field).get<double>()) << where;
        }
    }
    // The level not set at 80 kV keeps its examination's name; the line below the table has none.
    EXPECT_EQ(table.rows[3][exam], "chest-screening");
    EXPECT_EQ(table.rows[3][exam + 1], "");
    EXPECT_EQ(table.rows[4][exam], "");
}

}  // namespace
}  // namespace kivora
