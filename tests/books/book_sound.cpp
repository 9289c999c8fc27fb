/*
 * Gives the book tests two independent ways to the same string of dits and dahs: PatternsOf
 * derives it from text through the Morse table, and HeardPatterns recovers it from the samples of
 * a WAV file. Both separate characters and words alike and carry no gap at either end, so a test
 * can compare them directly. The titles of a book's contents come from a python3 child process, so
 * that they don't depend on the code under test.
 */
#include "book_sound.h"

#include "child_process.h"
#include "keyed_sound.h"
#include "sound_file.h"
#include "synth/morse/morse_table.h"

namespace tolvek::test {

namespace {

// Has to match what ReadMorse writes for a word gap, as it is both put between words here and
// stripped from what was heard.
constexpr std::string_view kWordGap = " / ";

// A table of contents read apart from the program, by the EPUB standard's own rules.
constexpr const char* kContentsScript = R"py(
import sys, zipfile, posixpath, xml.etree.ElementTree as ET
book = zipfile.ZipFile(sys.argv[1])
local = lambda tag: tag.rsplit('}', 1)[-1]
container = ET.fromstring(book.read('META-INF/container.xml'))
opf_path = [e for e in container.iter() if local(e.tag) == 'rootfile'][0].get('full-path')
opf = ET.fromstring(book.read(opf_path))
folder = posixpath.dirname(opf_path)
items = [e for e in opf.iter() if local(e.tag) == 'item']
nav = [i for i in items if 'nav' in (i.get('properties') or '').split()]
titles = []
if nav:
    doc = ET.fromstring(book.read(posixpath.join(folder, nav[0].get('href'))))
    for n in doc.iter():
        if local(n.tag) == 'nav' and 'toc' in (n.get('{http://www.idpf.org/2007/ops}type') or ''):
            titles = [' '.join(''.join(a.itertext()).split()) for a in n.iter() if local(a.tag) == 'a']
            break
else:
    ncx = [i for i in items if i.get('media-type') == 'application/x-dtbncx+xml'][0]
    doc = ET.fromstring(book.read(posixpath.join(folder, ncx.get('href'))))
    for point in doc.iter():
        if local(point.tag) == 'navPoint':
            label = [t for t in point if local(t.tag) == 'navLabel'][0]
            titles.append(' '.join(''.join(label.itertext()).split()))
for title in titles:
    print(title)
)py";

// Loops because several gaps may stand in a row: " /  / .- / " becomes ".-", and a string of gaps
// alone becomes empty.
std::string WithoutOuterGaps(std::string patterns) {
    while (patterns.starts_with(kWordGap)) {
        patterns.erase(0, kWordGap.size());
    }
    while (patterns.ends_with(kWordGap)) {
        patterns.erase(patterns.size() - kWordGap.size());
    }
    return patterns;
}

// A table entry as dits and dahs: from bit 7 down, 1 a dah, up to the single 1 that ends it.
std::string Elements(std::uint8_t pattern) {
    std::string elements;
    // Stops once no bit is set below the current one, which is then the end mark: 0110 0000 gives
    // '.' for bit 7, '-' for bit 6 and ends at bit 5, so ".-".
    for (int bit = 7; (pattern & ((1 << bit) - 1)) != 0; --bit) {
        elements += (pattern >> bit) & 1 ? '-' : '.';
    }
    return elements;
}

}  // namespace

std::string HistoryBook(std::string_view language) {
    return "/usr/share/doc/debian-history/docs/project-history." + std::string(language) + ".epub";
}

std::vector<std::string> ContentsTitles(const std::string& book) {
    const ProcessResult result = RunProcess({.args = {"python3", "-c", kContentsScript, book}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> titles;
    std::size_t begin = 0;
    // Each title ends with a newline from print, and the script has folded whitespace inside it,
    // so one line is one title; an empty title keeps its place as an empty string.
    for (std::size_t end; (end = result.out.find('\n', begin)) != std::string::npos;
         begin = end + 1) {
        titles.push_back(result.out.substr(begin, end - begin));
    }
    return titles;
}

std::string PatternsOf(std::string_view text) {
    std::string patterns;
    bool gap = false;
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte == ' ' || byte == '\r') {
            gap = true;
            continue;
        }
        // A byte without a pattern adds nothing and leaves gap as it is, so a space before it
        // still separates the words around it.
        const std::uint8_t pattern = MorsePattern(byte);
        if (pattern == 0) {
            continue;
        }
        // The separator is written only when a further character follows, so gaps at the start and
        // end vanish and a run of spaces counts as one.
        if (!patterns.empty()) {
            patterns += gap ? kWordGap : " ";
        }
        gap = false;
        patterns += Elements(pattern);
    }
    return patterns;
}

std::string HeardPatterns(const std::string& wav, std::int64_t n) {
    return WithoutOuterGaps(ReadMorse(ToneRuns(ReadSoundFile(wav).samples), n));
}

}  // namespace tolvek::test
