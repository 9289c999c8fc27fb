// A seeded walk of a person's actions through the real window: the three commands, their
// dialogs answered at random, settings changed with the keyboard, clicks and keys while a
// job runs, a close request during a job, "Quitt". After every step it checks what a person
// relies on, and when one breaks it prints the seed and the steps so far; the same seed
// replays them. TOLVEK_WALK_SEEDS (a comma-separated list) and TOLVEK_WALK_STEPS (steps per
// seed) set a longer walk.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "file_bytes.h"
#include "program_on_desktop.h"

namespace tolvek::test {
namespace {

namespace fs = std::filesystem;

constexpr Place kQuitt{448 + 60, 528 + 12};
// Characters at the end of the long text that key nothing.
constexpr std::size_t kSilentCharacters = 20'000'000;
// Where the contents' background shows, left of the group boxes.
constexpr Place kBackground{12, 300};
// The order in which Tab walks the window's controls.
const char* const kTabChain[] = {"Button2",   "Edit1",   "Button1",   "ComboBox1", "TrackBar1",
                                 "TrackBar2", "Button3", "TrackBar3", "TrackBar4", "Button4"};

struct Settings {
    int tempo = 100;
    int pitch = 800;
    int seconds = 10;
    int volume = 80;
};

struct Slider {
    int Settings::*value;
    int low, high;
};

Slider SliderOf(const std::string& name) {
    if (name == "TrackBar1")
        return {&Settings::tempo, 30, 150};
    if (name == "TrackBar2")
        return {&Settings::pitch, 500, 2500};
    if (name == "TrackBar3")
        return {&Settings::seconds, 1, 100};
    return {&Settings::volume, 0, 100};
}

std::vector<std::string> SeedsFromEnvironment(const char* name, const char* fallback) {
    const char* const text = std::getenv(name);
    std::istringstream list(text != nullptr && *text != '\0' ? text : fallback);
    std::vector<std::string> seeds;
    std::string seed;
    while (std::getline(list, seed, ',')) {
        if (!seed.empty())
            seeds.push_back(seed);
    }
    return seeds;
}

int StepsFromEnvironment(int fallback) {
    const char* const text = std::getenv("TOLVEK_WALK_STEPS");
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// A WAV file whose header has been rewritten for its samples: the job that wrote it is over.
bool IsFinishedWave(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error || size < 44)
        return false;
    std::ifstream file(path, std::ios::binary);
    unsigned char header[8] = {};
    file.read(reinterpret_cast<char*>(header), 8);
    const std::uint32_t riff =
        header[4] | header[5] << 8 | header[6] << 16 | static_cast<std::uint32_t>(header[7]) << 24;
    return riff + 8u == size;
}

std::int64_t ChangeTime(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return -1;
    return status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
}

class Walk : public ProgramOnDesktop {
protected:
    void SetUp() override {}

    // What the walk expects of a dialog it answers, and what it did.
    struct Expected {
        enum class Kind { kStays, kCancelled, kJob, kErrorBox, kEither } kind = Kind::kStays;
        std::string output{};  // for a job
        std::string input{};   // the text of "Text in Wave"
    };

    void Note(const std::string& step) { steps_.push_back(step); }

    std::string Steps() const {
        std::string text = "seed " + seed_ + ", steps so far:\n";
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            text += "  " + std::to_string(i + 1) + ". " + steps_[i] + "\n";
        }
        return text + "replay with TOLVEK_WALK_SEEDS=" + seed_ +
               " TOLVEK_WALK_STEPS=" + std::to_string(steps_.size());
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    void Launch() {
        at_home_ = Pick(3) != 0;
        const std::string folder = at_home_ ? home_ : elsewhere_;
        Note(std::string("start the program in ") + (at_home_ ? "the home folder" : "another"));
        program_ = session_->StartProgram(folder, {{"HOME", home_}});
        const auto window = session_->WaitForWindow("Tolvek", kPatience);
        ASSERT_TRUE(window) << "the window did not appear\n" << Steps();
        window_ = *window;
        ASSERT_TRUE(WaitUntil(
            [&] {
                return session_->Run({"xdotool", "getactivewindow"}) == window_.id + "\n";
            },
            kPatience))
            << Steps();
        settings_ = {};
        focus_.clear();
        last_open_.clear();
        last_save_.clear();
    }

    // The one window besides the main window, and nothing else of the program on the screen.
    std::optional<XWindow> Second(std::size_t allowed_extra = 0) const {
        const auto windows = session_->VisibleWindows();
        std::optional<XWindow> second;
        bool main_shown = false;
        for (const XWindow& window : windows) {
            if (window.id == window_.id) {
                main_shown = true;
            } else if (!second) {
                second = window;
            }
        }
        if (!main_shown || windows.size() > 2 + allowed_extra)
            return std::nullopt;
        return second;
    }

    bool Shown(const XWindow& window) const {
        const auto windows = session_->VisibleWindows();
        return std::any_of(windows.begin(), windows.end(),
                           [&](const XWindow& shown) { return shown.id == window.id; });
    }

    void ExpectOnlyTheWindow() {
        ASSERT_TRUE(WaitUntil([&] { return OnlyTheWindowIsShown(); }, kPatience))
            << "a window of the program besides the main window stayed\n"
            << Steps();
    }

    std::string Cli() const { return TOLVEK_CLI_PATH; }

    // The long text, written afresh for the tempo of its job: as many E's as the tempo times
    // 300, so that its sound (5 units of 6 * 8000 / tempo samples each) is as long at every
    // tempo as 30000 at 100, then characters that key nothing (~ folds onto ^, which has no
    // pattern). The job still reads them one by one and lets the window handle its events
    // before each, about a third of a microsecond: they keep it running for the walk's clicks
    // and keys, a few seconds in all, without making its file larger.
    void WriteLongTexts() {
        if (long_text_tempo_ == settings_.tempo)
            return;
        const std::string text = std::string(300 * static_cast<std::size_t>(settings_.tempo), 'E') +
                                 std::string(kSilentCharacters, '~');
        for (const std::string& folder : {home_, elsewhere_}) {
            WriteFileBytes(folder + "/lang.txt", text);
        }
        long_text_tempo_ = settings_.tempo;
    }

    std::vector<std::string> SettingsArgs(bool sine) const {
        std::vector<std::string> args = {"--tempo",  std::to_string(settings_.tempo),
                                         "--pitch",  std::to_string(settings_.pitch),
                                         "--volume", std::to_string(settings_.volume),
                                         "--rate",   "8000"};
        if (sine) {
            args.insert(args.end(), {"--seconds", std::to_string(settings_.seconds)});
        }
        return args;
    }

    // The file the window wrote equals tolvek-cli's for the same settings.
    void CompareWithCli(const std::string& command, const Expected& expected) {
        const std::string reference = reference_dir_.File("reference.wav");
        std::vector<std::string> args = {Cli()};
        if (command == "Text in Wave") {
            args.push_back("text");
        } else if (command == "Sinuston") {
            args.push_back("sine");
        } else {
            args.push_back("string");
        }
        const auto settings = SettingsArgs(command == "Sinuston");
        args.insert(args.end(), settings.begin(), settings.end());
        args.insert(args.end(), {"-o", reference});
        if (command == "Text in Wave") {
            args.push_back(expected.input);
        } else if (command == "Zeichen in Wave") {
            args.push_back("CALL");
        }
        const ProcessResult result = RunProcess({.args = args});
        ASSERT_EQ(result.exit_code, 0) << result.err << Steps();
        ASSERT_TRUE(ReadFileBytes(reference) == ReadFileBytes(expected.output))
            << expected.output << " differs from tolvek-cli's file for the same settings\n"
            << Steps();
    }

    // The names a dialog may be given, with what the walk expects of each.
    struct Answer {
        std::string note{};
        std::string typed{};  // empty: keys only
        std::string keys{};
        Expected expected{};
        bool partial = false;
    };

    // A typed name is read in the dialog's folder: the folder of its last choice, or the
    // program's own at first.
    std::string Resolve(bool open, const std::string& typed) const {
        if (!typed.empty() && typed.front() == '/')
            return typed;
        const std::string& last = open ? last_open_ : last_save_;
        fs::path folder =
            last.empty() ? fs::path(at_home_ ? home_ : elsewhere_) : fs::path(last).parent_path();
        // The dialog opens at the nearest folder of the last choice that exists.
        while (!fs::is_directory(folder) && folder != folder.root_path()) {
            folder = folder.parent_path();
        }
        return (folder / typed).string();
    }

    // The path the dialog gives for a name: the save dialog adds ".wav" to a name without an
    // extension.
    std::string Chosen(bool open, const std::string& typed) const {
        const std::string path = Resolve(open, typed);
        const std::string name = fs::path(path).filename().string();
        return open || name.find('.') != std::string::npos ? path : path + ".wav";
    }

    Expected ForPath(bool open, const std::string& path) const {
        if (open) {
            if (fs::is_regular_file(path)) {
                const std::size_t dot = path.rfind('.');
                const std::size_t slash = path.rfind('/');
                const std::string stem =
                    dot != std::string::npos && dot > slash ? path.substr(0, dot) : path;
                return {Expected::Kind::kJob, stem + ".wav", path};
            }
            return {Expected::Kind::kErrorBox, {}, {}};
        }
        if (!fs::is_directory(fs::path(path).parent_path())) {
            return {Expected::Kind::kErrorBox, {}, {}};
        }
        const std::string name = fs::path(path).filename().string();
        return {
            Expected::Kind::kJob, name.find('.') == std::string::npos ? path + ".wav" : path, {}};
    }

    Answer ChooseAnswer(bool open, bool after_tab) {
        const std::string here = at_home_ ? home_ : elsewhere_;
        if (after_tab) {
            switch (Pick(3)) {
                case 0:
                    return {"Escape", {}, "Escape", {Expected::Kind::kCancelled}};
                case 1:
                    return {"Alt+F4 on the dialog", {}, "alt+F4", {Expected::Kind::kCancelled}};
                default:
                    return {"Abbrechen", {}, "click", {Expected::Kind::kCancelled}};
            }
        }
        const std::vector<std::string> texts = {"x.txt", "y.txt", "lang.txt"};
        const std::string text = texts[Pick(static_cast<int>(texts.size()))];
        switch (Pick(open ? 10 : 11)) {
            case 0: {
                const std::string name = open ? text : "gruss.wav";
                return {"type the existing name " + name, name, "Return",
                        ForPath(open, Resolve(open, name))};
            }
            case 1: {
                const std::string folder = Pick(2) == 0 ? home_ : elsewhere_;
                const std::string path = folder + "/" + (open ? text : "gruss.wav");
                return {"type the full path " + path, path, "Return", ForPath(open, path)};
            }
            case 2: {
                const std::string name = open ? "x.t" : "gru";
                return {"type the part " + name + " of a name",
                        name,
                        "",
                        {Expected::Kind::kStays},
                        true};
            }
            case 3: {
                const std::string name = open ? "neu.txt" : "neu" + std::to_string(Pick(3));
                return {"type the new name " + name, name, "Return",
                        ForPath(open, Resolve(open, name))};
            }
            case 4: {
                const std::string path = here + "/fehlt/" + (open ? "x.txt" : "ton.wav");
                return {"type a path in a missing folder", path, "Return", ForPath(open, path)};
            }
            case 5:
                return {"Return", {}, "Return", {Expected::Kind::kEither}};
            case 6:
                return {"Escape", {}, "Escape", {Expected::Kind::kCancelled}};
            case 7:
                return {"Abbrechen", {}, "click", {Expected::Kind::kCancelled}};
            case 8:
                return {"Tab", {}, "Tab", {Expected::Kind::kStays}};
            case 9:
                return {"Alt+F4 on the dialog", {}, "alt+F4", {Expected::Kind::kCancelled}};
            default: {
                const std::string name = "y.txt";
                return {"give the save dialog the text y.txt", name, "Return",
                        ForPath(false, Resolve(false, name))};
            }
        }
    }

    void ClickCancel(const XWindow& dialog) {
        const ClientArea area = session_->Area(dialog);
        // The dialog's buttons stand one above the other at its lower right, "Abbrechen"
        // below; the size grip takes the corner.
        session_->Run({"xdotool", "mousemove", std::to_string(area.x + area.width - 60),
                       std::to_string(area.y + area.height - 28), "click", "1"});
    }

    // Runs one command through its dialog to its end; false when the program has ended.
    void Command(const std::string& caption, Place place, const char* title, bool open) {
        if (open)
            WriteLongTexts();
        Note("click " + caption);
        session_->Click(window_, place.x, place.y);
        std::optional<XWindow> dialog;
        ASSERT_TRUE(WaitUntil(
            [&] {
                dialog = Second();
                return dialog.has_value();
            },
            kPatience))
            << "the click on " << caption << " opened no dialog\n"
            << Steps();
        ASSERT_EQ(dialog->name, title) << Steps();
        bool after_tab = false;
        // What the name field holds: the last choice, selected when the dialog opens.
        const std::string& last = open ? last_open_ : last_save_;
        std::string field = last;
        bool popup = false;  // the name field's completion list shows
        for (int answers = 0;; ++answers) {
            Answer answer = ChooseAnswer(open, after_tab || answers >= 4);
            Note("  " + answer.note);
            if (!answer.typed.empty()) {
                field = answer.typed;
            }
            if (answer.expected.kind == Expected::Kind::kEither) {
                answer.expected = field.empty() ? Expected{Expected::Kind::kStays}
                                                : ForPath(open, Resolve(open, field));
            }
            const std::int64_t before = answer.expected.kind == Expected::Kind::kJob
                                            ? ChangeTime(answer.expected.output)
                                            : -1;
            if (!answer.typed.empty()) {
                session_->Key("ctrl+a");
                session_->Type(answer.typed);
                if (answer.partial) {
                    ASSERT_TRUE(WaitUntil([&] { return session_->VisibleWindows().size() == 3; },
                                          kPatience))
                        << "no completion list for " << answer.typed << "\n"
                        << Steps();
                }
            }
            if (answer.keys == "click") {
                ClickCancel(*dialog);
            } else if (!answer.keys.empty()) {
                session_->Key(answer.keys);
            }
            if (answer.keys == "Tab")
                after_tab = true;
            if (popup && answer.keys == "Escape") {
                // Escape closes the completion list first, the dialog stays.
                ASSERT_TRUE(
                    WaitUntil([&] { return session_->VisibleWindows().size() == 2; }, kPatience))
                    << "Escape left the completion list open\n"
                    << Steps();
                popup = false;
                continue;
            }
            if (popup && !answer.keys.empty()) {
                // Return or a click may only close the completion list, and Alt+F4 may not
                // even reach the window manager while the list holds the keyboard.
                if (!WaitUntil([&] { return !Shown(*dialog); }, 1500ms)) {
                    popup = session_->VisibleWindows().size() == 3;
                    continue;
                }
                popup = false;
            }
            popup = answer.partial;
            if (answer.expected.kind == Expected::Kind::kStays) {
                // Return on an empty name, or on a name the completion list still holds,
                // may leave the dialog open; if it closes, it took what the field holds.
                if (answer.keys != "Return" ||
                    !WaitUntil([&] { return !Shown(*dialog); }, 1500ms)) {
                    continue;
                }
                ASSERT_FALSE(field.empty()) << "the dialog closed on an empty name\n" << Steps();
                answer.expected = ForPath(open, Resolve(open, field));
            }
            ASSERT_TRUE(WaitUntilClosed(*dialog))
                << "the dialog stayed after " << answer.note << "\n"
                << Steps();
            if (answer.expected.kind != Expected::Kind::kCancelled) {
                (open ? last_open_ : last_save_) = Chosen(open, field);
            }
            if (answer.expected.kind == Expected::Kind::kErrorBox) {
                std::optional<XWindow> box;
                ASSERT_TRUE(WaitUntil(
                    [&] {
                        box = Second();
                        return box && box->name == "tolvek";
                    },
                    kPatience))
                    << "no error box\n"
                    << Steps();
                Note("  Return on the error box");
                session_->Key("Return");
            } else if (answer.expected.kind == Expected::Kind::kJob) {
                if (open && answer.expected.input.ends_with("lang.txt")) {
                    DuringAJob(caption, answer.expected.output);
                    if (HasFatalFailure())
                        return;
                }
                ASSERT_TRUE(WaitUntil(
                    [&] {
                        return ChangeTime(answer.expected.output) != before &&
                               IsFinishedWave(answer.expected.output);
                    },
                    kPatience))
                    << answer.expected.output << " was not written\n"
                    << Steps();
                if (ended_by_close_) {
                    CompareWithCli(caption, answer.expected);
                    return;
                }
                ExpectOnlyTheWindow();
                CompareWithCli(caption, answer.expected);
            }
            break;
        }
        ExpectOnlyTheWindow();
        CheckFocus(caption, title);
        focus_ = caption == "Text in Wave" ? "Button1"
                 : caption == "Sinuston"   ? "Button3"
                                           : "Button2";
    }

    // Space presses the button that started the command: the focus is back there.
    void CheckFocus(const std::string& caption, const char* title) {
        Note("  Space, to find the focus on " + caption);
        session_->Key("space");
        std::optional<XWindow> dialog;
        ASSERT_TRUE(WaitUntil(
            [&] {
                dialog = Second();
                return dialog.has_value();
            },
            kPatience))
            << "the focus is not on " << caption << "\n"
            << Steps();
        ASSERT_EQ(dialog->name, title) << "the focus is not on " << caption << "\n" << Steps();
        session_->Key("Escape");
        ExpectOnlyTheWindow();
    }

    // While the long text is keyed: clicks on the disabled buttons, slider keys, and now and
    // then a close request, which ends the program once the job is over.
    void DuringAJob(const std::string& caption, const std::string& output) {
        for (int i = Pick(4); i > 0 && !IsFinishedWave(output); --i) {
            switch (Pick(3)) {
                case 0:
                    Note("  click Sinuston during the job");
                    session_->Click(window_, kSineTone.x, kSineTone.y);
                    break;
                case 1:
                    Note("  click Zeichen in Wave during the job");
                    session_->Click(window_, kStringInWave.x, kStringInWave.y);
                    break;
                default: {
                    const char* const keys[] = {"Right", "Left", "Page_Up", "End"};
                    const char* const key = keys[Pick(4)];
                    Note(std::string("  ") + key + " during the job");
                    session_->Key(key);
                }
            }
            // A window may open only once the job is over: its file then has its header.
            const bool opened = WaitUntil([&] { return Second().has_value(); }, 300ms);
            ASSERT_FALSE(opened && !IsFinishedWave(output)) << "a window opened during the job\n"
                                                            << Steps();
            if (opened) {
                ADD_FAILURE() << "the job ended before the walk's click; make the text longer\n"
                              << Steps();
                return;
            }
        }
        if (Pick(4) == 0) {
            Note("  Alt+F4 on the window during " + caption);
            session_->Key("alt+F4");
            const auto status = program_->WaitFor(kPatience);
            ASSERT_TRUE(status) << "the close request during the job was not carried out\n"
                                << Steps();
            ASSERT_EQ(status->exit_code, 0) << Steps();
            ended_by_close_ = true;
        }
    }

    void ChangeSetting() {
        const auto at = std::find(std::begin(kTabChain), std::end(kTabChain), focus_);
        std::size_t index = static_cast<std::size_t>(at - std::begin(kTabChain));
        std::string name;
        int tabs = 0;
        do {
            index = (index + 1) % std::size(kTabChain);
            name = kTabChain[index];
            ++tabs;
        } while (name.rfind("TrackBar", 0) != 0 || Pick(2) == 0);
        for (int i = 0; i < tabs; ++i)
            session_->Key("Tab");
        const char* const keys[] = {"Right", "Left", "Page_Up", "Page_Down"};
        const int deltas[] = {1, -1, 2, -2};
        const int which = Pick(4);
        const int times = 1 + Pick(5);
        Note(std::to_string(tabs) + " Tab to " + name + ", " + std::to_string(times) + " " +
             keys[which]);
        const Slider slider = SliderOf(name);
        for (int i = 0; i < times; ++i) {
            session_->Key(keys[which]);
            settings_.*slider.value =
                std::clamp(settings_.*slider.value + deltas[which], slider.low, slider.high);
        }
        focus_ = name;
    }

    void Quit() {
        Note("click Quitt");
        session_->Click(window_, kQuitt.x, kQuitt.y);
        const auto status = program_->WaitFor(kPatience);
        ASSERT_TRUE(status) << "Quitt did not end the program\n" << Steps();
        ASSERT_EQ(status->exit_code, 0) << Steps();
    }

    void Run(const std::string& seed, int steps) {
        seed_ = seed;
        steps_.clear();
        random_.seed(static_cast<std::mt19937::result_type>(std::stoul(seed)));
        fs::create_directories(home_);
        fs::create_directories(elsewhere_);
        for (const std::string& folder : {home_, elsewhere_}) {
            WriteFileBytes(folder + "/x.txt", "CQ DE TOLVEK");
            WriteFileBytes(folder + "/y.txt", "PARIS 73");
            WriteFileBytes(folder + "/gruss.wav", "");
        }
        long_text_tempo_ = 0;
        Launch();
        if (HasFatalFailure())
            return;
        while (static_cast<int>(steps_.size()) < steps) {
            ended_by_close_ = false;
            const int choice = Pick(12);
            if (choice < 4) {
                Command("Text in Wave", kTextInWave, "Öffnen", true);
            } else if (choice < 6) {
                Command("Zeichen in Wave", kStringInWave, "Speichern", false);
            } else if (choice < 8) {
                Command("Sinuston", kSineTone, "Speichern", false);
            } else if (choice < 10 && !focus_.empty()) {
                ChangeSetting();
            } else if (choice == 10) {
                Note("wheel over the window's background");
                session_->Run({"xdotool", "mousemove", "--window", window_.id,
                               std::to_string(kBackground.x), std::to_string(kBackground.y),
                               "click", "5"});
            } else if (choice == 11) {
                Quit();
                if (HasFatalFailure())
                    return;
                Launch();
            }
            if (HasFatalFailure())
                return;
            if (ended_by_close_) {
                Launch();
                if (HasFatalFailure())
                    return;
            }
        }
        Quit();
    }

    std::string home_ = folder_.File("h");
    std::string elsewhere_ = folder_.File("anders");
    TempDir reference_dir_;
    std::string seed_;
    std::vector<std::string> steps_;
    std::mt19937 random_;
    bool at_home_ = true;
    bool ended_by_close_ = false;
    Settings settings_;
    // The tempo the long texts were written for; 0 before the first.
    int long_text_tempo_ = 0;
    std::string focus_;
    std::string last_open_, last_save_;
};

TEST_F(Walk, ThroughTheWindowKeepsWhatAPersonReliesOn) {
    for (const std::string& seed : SeedsFromEnvironment("TOLVEK_WALK_SEEDS", "11,23")) {
        SCOPED_TRACE("seed " + seed);
        Start({});
        if (IsSkipped() || HasFatalFailure())
            return;
        // The walk starts its own program instances.
        program_.reset();
        Run(seed, StepsFromEnvironment(25));
        if (HasFatalFailure())
            return;
        program_.reset();
        session_.reset();
    }
}

}  // namespace
}  // namespace tolvek::test
