/*
 * Runs a private PulseAudio daemon with a null sink and records that sink's monitor with parec, so
 * that a test can inspect the samples a client played. The SoundServer comes first: a
 * MonitorRecording takes its client environment and places its file in the server's folder.
 * Readiness is judged from outside by polling: for the socket file, for a pactl call that exits
 * with 0, and for the growth of the recorded file.
 */
#include "sound_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "file_bytes.h"

namespace tolvek::test {

namespace {

constexpr std::chrono::seconds kPatience{30};
constexpr std::chrono::milliseconds kLook{10};

// Looks at condition until it holds, failing the test after kPatience.
template <typename Condition>
void AwaitCondition(Condition condition, const char* what) {
    // FAIL() returns from this function only, which must therefore be void; after a timeout the
    // calling constructor or Finish carries on with its next statement.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            FAIL() << "waited in vain for " << what;
        }
        std::this_thread::sleep_for(kLook);
    }
}

}  // namespace

// socket_ is built from folder_, so folder_ must stay declared before it. server_ is declared last
// and so destroyed first, which ends the daemon while its folder object still exists.
SoundServer::SoundServer(std::int32_t rate) : socket_(folder_.File("native")) {
    const std::string sink = "module-null-sink sink_name=null rate=" + std::to_string(rate) +
                             " channels=1 format=s16le norewinds=1";
    // -n: no configuration of the machine's; as root it warns and runs on, without --system.
    server_ = std::make_unique<ChildProcess>(Command{
        .args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                 "--use-pid-file=no", "--disable-shm=yes", "--log-target=stderr", "-L", sink, "-L",
                 "module-native-protocol-unix auth-anonymous=1 socket=" + socket_},
        .environment = {{"HOME", folder_.path().string()},
                        {"XDG_RUNTIME_DIR", folder_.path().string()}},
        .unset = {"PULSE_SERVER", "DBUS_SESSION_BUS_ADDRESS"},
        .capture = false});
    // The socket file can be there before requests are served, so a complete pactl round trip
    // follows this wait.
    AwaitCondition([&] { return std::filesystem::exists(socket_); }, "the server's socket");
    AwaitCondition(
        [&] {
            return RunProcess({.args = {"pactl", "info"}, .environment = Environment()})
                       .exit_code == 0;
        },
        "the server's answer");
}

std::map<std::string, std::string> SoundServer::Environment() const {
    return {{"PULSE_SERVER", "unix:" + socket_},
            {"HOME", folder_.path().string()},
            {"XDG_RUNTIME_DIR", folder_.path().string()}};
}

MonitorRecording::MonitorRecording(const SoundServer& server, std::int32_t rate)
    : path_(server.folder().File("monitor.raw")) {
    parec_ = std::make_unique<ChildProcess>(
        Command{.args = {"parec", "--device=null.monitor", "--rate=" + std::to_string(rate),
                         "--channels=1", "--format=s16le", "--raw", "--latency-msec=10", path_},
                .environment = server.Environment(),
                .capture = false});
    AwaitCondition([&] { return RecordedSamples() > 0; }, "the recording to begin");
}

std::int64_t MonitorRecording::RecordedSamples() const {
    std::error_code absent;
    const std::uintmax_t bytes = std::filesystem::file_size(path_, absent);
    // A file that cannot be sized, such as one not yet created, counts as empty. The division
    // drops a half-written sample: 5 bytes give 2 samples.
    return absent ? 0 : static_cast<std::int64_t>(bytes / sizeof(std::int16_t));
}

std::vector<std::int16_t> MonitorRecording::Samples() const {
    const std::string bytes = ReadFileBytes(path_);
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    for (std::size_t k = 0; k < samples.size(); ++k) {
        // The recording is s16le, low byte first: bytes 0x34 0x12 become 0x1234. Going through
        // uint8_t keeps a byte of 0x80 or more from being sign-extended and spoiling the other
        // half.
        const auto low = static_cast<std::uint8_t>(bytes[2 * k]);
        const auto high = static_cast<std::uint8_t>(bytes[2 * k + 1]);
        samples[k] = static_cast<std::int16_t>(low | (high << 8));
    }
    return samples;
}

std::vector<std::int16_t> MonitorRecording::Finish(std::int64_t samples_after) {
    // The target is fixed once, before the wait: with 4800 samples held and samples_after 800,
    // recording goes on to at least 5600.
    const std::int64_t wanted = RecordedSamples() + samples_after;
    AwaitCondition([&] { return RecordedSamples() >= wanted; }, "the recording to go on");
    // parec is stopped and reaped before the file is read, so the file can no longer grow under
    // Samples.
    parec_->Signal(SIGINT);
    parec_->Wait();
    return Samples();
}

}  // namespace tolvek::test
