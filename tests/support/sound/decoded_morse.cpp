/*
 * Judges Morse sound from its samples alone. KeysLikeTheWave first asks DelayOf how far the
 * decoded samples lag, then compares them with the WAV unit by unit. ToneCount and HeardSigns need
 * no second recording: one counts tones by their loudness, the other turns exact silence and tone
 * into dits and dahs. OperatorCode gives codes in the same dots and dashes as HeardSigns.
 */
#include "decoded_morse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace tolvek::test {

std::size_t DelayOf(const std::vector<std::int16_t>& decoded, const std::vector<std::int16_t>& wave,
                    std::size_t max_delay) {
    // Only the first 20000 samples of the WAV are correlated, which bounds the work for each
    // shift.
    constexpr std::size_t kCompared = 20000;
    std::size_t best = 0;
    double best_sum = -1e300;
    for (std::size_t d = 0; d <= max_delay; ++d) {
        double sum = 0;
        for (std::size_t k = 0; k < kCompared && k < wave.size() && k + d < decoded.size(); ++k) {
            sum += static_cast<double>(wave[k]) * static_cast<double>(decoded[k + d]);
        }
        // A strict comparison keeps the smallest shift among equals, so silent or empty input
        // gives 0.
        if (sum > best_sum) {
            best_sum = sum;
            best = d;
        }
    }
    return best;
}

::testing::AssertionResult KeysLikeTheWave(const std::vector<std::int16_t>& decoded,
                                           const std::vector<std::int16_t>& wave, std::size_t n,
                                           double amplitude) {
    const std::size_t delay = DelayOf(decoded, wave, 3000);
    // Samples after the last whole unit are not judged, and a WAV shorter than one unit passes. n
    // must not be 0.
    const std::size_t units = wave.size() / n;
    for (std::size_t j = 0; j < units; ++j) {
        bool sound = false;
        for (std::size_t k = j * n; k < (j + 1) * n; ++k) {
            sound = sound || wave[k] != 0;
        }
        double energy = 0;
        std::size_t count = 0;
        // The middle half leaves out the edges, where a lossy codec smears the keying: for n = 480
        // it is samples 120 to 359 of the unit. n must be at least 2, or count stays 0.
        for (std::size_t k = j * n + n / 4; k < j * n + 3 * n / 4; ++k) {
            // Decoded samples that end too early count as silence, so a missing tone fails its
            // unit.
            const double x = k + delay < decoded.size() ? decoded[k + delay] : 0.0;
            energy += x * x;
            ++count;
        }
        const double rms = std::sqrt(energy / static_cast<double>(count));
        // For an amplitude of 8000 a sounding unit needs an RMS of at least 4000 and a silent one
        // at most 1000; anything between fails either way.
        if (sound ? rms < amplitude / 2 : rms > amplitude / 8) {
            return ::testing::AssertionFailure()
                   << "unit " << j << " of " << units << " should be " << (sound ? "on" : "off")
                   << " but its RMS is " << rms << " (delay " << delay << ")";
        }
    }
    return ::testing::AssertionSuccess() << "delay " << delay;
}

std::size_t ToneCount(const std::vector<std::int16_t>& samples, std::int32_t sample_rate,
                      double amplitude) {
    // At 44100 Hz a window is 44 samples. The minimum of 1 matters for rates below 1000, where a
    // window of 0 would keep the loop from advancing.
    const std::size_t window =
        std::max<std::size_t>(1, static_cast<std::size_t>(sample_rate) / 1000);
    std::size_t tones = 0;
    bool on = false;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double energy = 0;
        for (std::size_t k = start; k < start + window; ++k) {
            energy += static_cast<double>(samples[k]) * samples[k];
        }
        const double rms = std::sqrt(energy / static_cast<double>(window));
        // Two thresholds keep a wavering level from counting twice: for an amplitude of 8000 a
        // tone starts above 2000, and a dip to 1500 does not end it.
        if (!on && rms > amplitude / 4) {
            on = true;
            ++tones;
        } else if (on && rms < amplitude / 8) {
            on = false;
        }
    }
    return tones;
}

std::vector<std::string> HeardSigns(const std::vector<std::int16_t>& samples, std::int64_t n) {
    std::vector<std::string> signs;
    std::string sign;
    std::size_t k = 0;
    bool first = true;
    while (k < samples.size()) {
        std::size_t silence = 0;
        while (k < samples.size() && samples[k] == 0) {
            ++silence;
            ++k;
        }
        if (k == samples.size()) {
            break;
        }
        // The zero crossings inside a tone are a few samples, a unit's silence is n.
        std::size_t tone = 0;
        // The tone lasts until n / 2 zeros come in a row, so by then the loop has also taken the
        // start of the next silence. n must be at least 2, or k would not move on.
        for (std::size_t zeros = 0; k < samples.size() && zeros < static_cast<std::size_t>(n / 2);
             ++k) {
            zeros = samples[k] == 0 ? zeros + 1 : 0;
            ++tone;
        }
        // Gives those zeros back, so that the next round counts the silence in full.
        while (tone > 0 && samples[k - 1] == 0) {
            --tone;
            --k;
        }
        const auto units = [n](std::size_t length) { return static_cast<double>(length) / n; };
        // A silence of 1 unit stays inside the sign, 3 units end it, and 7 end it and add the word
        // gap. Silence before the first tone ends nothing.
        if (!first && units(silence) >= 2) {
            signs.push_back(sign);
            sign.clear();
            if (units(silence) >= 5) {
                signs.push_back(" ");
            }
        }
        first = false;
        sign += units(tone) < 2 ? '.' : '-';
    }
    if (!sign.empty()) {
        signs.push_back(sign);
    }
    return signs;
}

std::string OperatorCode(char32_t c) {
    static const std::map<char32_t, std::string> codes = {
        {U'A', ".-"},      {U'B', "-..."},   {U'C', "-.-."},    {U'D', "-.."},
        {U'E', "."},       {U'F', "..-."},   {U'G', "--."},     {U'H', "...."},
        {U'I', ".."},      {U'J', ".---"},   {U'K', "-.-"},     {U'L', ".-.."},
        {U'M', "--"},      {U'N', "-."},     {U'O', "---"},     {U'P', ".--."},
        {U'Q', "--.-"},    {U'R', ".-."},    {U'S', "..."},     {U'T', "-"},
        {U'U', "..-"},     {U'V', "...-"},   {U'W', ".--"},     {U'X', "-..-"},
        {U'Y', "-.--"},    {U'Z', "--.."},   {U'0', "-----"},   {U'1', ".----"},
        {U'2', "..---"},   {U'3', "...--"},  {U'4', "....-"},   {U'5', "....."},
        {U'6', "-...."},   {U'7', "--..."},  {U'8', "---.."},   {U'9', "----."},
        {U'.', ".-.-.-"},  {U',', "--..--"}, {U'?', "..--.."},  {U'\'', ".----."},
        {U'!', "-.-.--"},  {U'/', "-..-."},  {U'(', "-.--."},   {U')', "-.--.-"},
        {U'&', ".-..."},   {U':', "---..."}, {U';', "-.-.-."},  {U'=', "-...-"},
        {U'+', ".-.-."},   {U'-', "-....-"}, {U'_', "..--.-"},  {U'"', ".-..-."},
        {U'$', "...-..-"}, {U'@', ".--.-."}, {U'`', ".--.-."},  {U'Ä', ".-.-"},
        {U'Ö', "---."},    {U'Ü', "..--"},   {U'ß', "...--.."}, {U'\u1E9E', "...--.."},
        {U'É', "..-.."},   {U'À', ".--.-"},  {U'Ñ', "--.--"},   {U'Å', ".--.-"},
        {U'Ç', "-.-.."},   {U'È', ".-..-"},  {U'Ð', "..--."},   {U'Þ', ".--.."},
        {U'Ĉ', "-.-.."},   {U'Ĝ', "--.-."},  {U'Ĥ', "----"},    {U'Ĵ', ".---."},
        {U'Ŝ', "...-."},   {U'Ŭ', "..--."},
    };
    static const std::map<char32_t, char32_t> capitals = {
        {U'ä', U'Ä'}, {U'ö', U'Ö'}, {U'ü', U'Ü'}, {U'é', U'É'}, {U'à', U'À'}, {U'ñ', U'Ñ'},
        {U'å', U'Å'}, {U'ç', U'Ç'}, {U'è', U'È'}, {U'ð', U'Ð'}, {U'þ', U'Þ'}, {U'ĉ', U'Ĉ'},
        {U'ĝ', U'Ĝ'}, {U'ĥ', U'Ĥ'}, {U'ĵ', U'Ĵ'}, {U'ŝ', U'Ŝ'}, {U'ŭ', U'Ŭ'},
    };
    // ASCII letters are raised by arithmetic, the others through capitals; the sharp s needs
    // neither, as codes holds both its forms.
    if (c >= U'a' && c <= U'z') {
        c -= U'a' - U'A';
    }
    if (const auto capital = capitals.find(c); capital != capitals.end()) {
        c = capital->second;
    }
    const auto code = codes.find(c);
    return code == codes.end() ? std::string() : code->second;
}

}  // namespace tolvek::test
