// Books that cannot be read, made from a real one: each is refused with its name and what is
// wrong, exit 1, no file of its own, while a text of the same run is still written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book_sound.h"
#include "child_process.h"
#include "cli_runner.h"
#include "file_bytes.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

// Rewrites the book argv[1] into argv[2] as the damage argv[3] says, with python3's zipfile:
// the spine's first document left out, an encryption.xml naming it, a document of 300 MiB of
// spaces, deflated to a few hundred KiB, or the container.xml left out.
constexpr const char* kDamageScript = R"py(
import sys, zipfile, posixpath, re
source, target, damage = sys.argv[1:4]
book = zipfile.ZipFile(source)
opf_path = re.search(rb'full-path="([^"]+)"', book.read('META-INF/container.xml')).group(1).decode()
opf = book.read(opf_path).decode()
first_id = re.search(r'<itemref[^>]*idref="([^"]+)"', opf).group(1)
href = re.search(r'<item[^>]*id="%s"[^>]*>' % re.escape(first_id), opf).group(0)
first = posixpath.join(posixpath.dirname(opf_path), re.search(r'href="([^"]+)"', href).group(1))
out = zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED)
for info in book.infolist():
    if damage == 'missing' and info.filename == first:
        continue
    if damage == 'nocontainer' and info.filename == 'META-INF/container.xml':
        continue
    if damage == 'bomb' and info.filename == first:
        with out.open(first, 'w', force_zip64=True) as bomb:
            bomb.write(b'<html><body><p>')
            for _ in range(300):
                bomb.write(b' ' * (1 << 20))
            bomb.write(b'</p></body></html>')
        continue
    out.writestr(info, book.read(info.filename))
if damage == 'encrypted':
    out.writestr('META-INF/encryption.xml',
        '<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container" '
        'xmlns:enc="http://www.w3.org/2001/04/xmlenc#"><enc:EncryptedData>'
        '<enc:EncryptionMethod Algorithm="http://www.w3.org/2001/04/xmlenc#aes128-cbc"/>'
        '<enc:CipherData><enc:CipherReference URI="%s"/></enc:CipherData>'
        '</enc:EncryptedData></encryption>' % first)
out.close()
)py";

struct Damage {
    std::string name;
    std::string told;  // what the English message says is wrong

    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

const std::vector<Damage> kDamages = {
    {"truncated", "it is not an EPUB's zip archive, or a damaged one"},
    {"missing", "of its reading order is missing"},
    {"encrypted", "its content is encrypted (DRM)"},
    {"bomb", "it unpacks to more than 256 MiB"},
    {"nocontainer", "it has no META-INF/container.xml, which names an EPUB's package"},
};

void MakeDamaged(const std::string& source, const std::string& target, const std::string& damage) {
    if (damage == "truncated") {
        const std::string bytes = test::ReadFileBytes(source);
        std::ofstream(target, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        return;
    }
    const test::ProcessResult made =
        test::RunProcess({.args = {"python3", "-c", kDamageScript, source, target, damage}});
    ASSERT_EQ(made.exit_code, 0) << made.err;
}

class DamagedBookTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedBookTest, IsRefusedByNameWhileTheOtherInputIsWritten) {
    const std::string source = test::HistoryBook("en");
    ASSERT_TRUE(std::filesystem::exists(source)) << source;
    test::TempDir dir;
    const std::string book = dir.File(GetParam().name + ".epub");
    MakeDamaged(source, book, GetParam().name);
    const std::string text = dir.File("other.txt");
    std::ofstream(text) << "CQ DE TOLVEK\n";
    const std::string out = dir.File("out");
    std::filesystem::create_directory(out);
    const test::ProcessResult result =
        test::RunCli({"text", "--format", "mp3", "--output-dir", out, book, text},
                     {.locale = test::kEnglishLocale});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.err.starts_with(book + ": The book cannot be read: ")) << result.err;
    EXPECT_NE(result.err.find(GetParam().told), std::string::npos) << result.err;
    const std::vector<std::string> written = {"other.mp3"};
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, written);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedBookTest, ::testing::ValuesIn(kDamages),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace tolvek
