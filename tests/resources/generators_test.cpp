// The generators are deterministic: run again, they write exactly the files
// the build made, the pictures of every language among them.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened reads as empty, the same as one of no length.
std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One line of a list the build wrote beside its generated files.
struct Listed {
    std::string file;
    std::string language;  // empty for a picture every language shares
};

std::vector<Listed> ListedFiles(const std::string& list) {
    std::ifstream in(list);
    std::vector<Listed> files;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string type, name;
        Listed listed;
        // Lines with fewer than three words are skipped. The fourth word is optional, and when it
        // is missing the language stays empty.
        if (fields >> type >> name >> listed.file) {
            fields >> listed.language;
            files.push_back(listed);
        }
    }
    return files;
}

// Each test gets a fresh directory, runs a generator into it and compares the result byte for byte
// with the build's copy.
class GeneratorsTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/tintorel_gen_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // Only the built file is checked for being empty. One the second run failed to write reads as
    // empty too and so fails the comparison. Files that are not named in the list go unnoticed.
    void ExpectSameFiles(const std::string& built, const std::string& again, const std::vector<std::string>& files) {
        ASSERT_FALSE(files.empty());
        for (const std::string& f : files) {
            std::vector<char> a = ReadFile(built + "/" + f), b = ReadFile(again + "/" + f);
            ASSERT_FALSE(a.empty()) << f;
            EXPECT_TRUE(a == b) << f << " differs between two runs";
        }
    }

    std::string dir_;
};

TEST_F(GeneratorsTest, PicturesComeOutTheSame) {
    const std::string gen = TINTOREL_GEN_DIR;
    // The languages stand outside the quotes so that the shell passes each as an argument of its
    // own.
    ASSERT_EQ(std::system((std::string(TINTOREL_GEN_ART) + " '" + dir_ + "' '" + gen + "/po' " + TINTOREL_LANGUAGES).c_str()),
              0);
    std::string built = gen + "/art";
    std::vector<std::string> files;
    std::set<std::string> languages;
    size_t shared = 0;
    // The names come from the build's list, so the new run has to produce every file listed there.
    for (const Listed& listed : ListedFiles(built + "/bitmaps.list")) {
        files.push_back(listed.file);
        if (listed.language.empty()) ++shared;
        else languages.insert(listed.language);
    }
    EXPECT_EQ(shared, 33u + 8u + 8u + 224u + 2u) << "named bitmaps, the children's animals, numbered bitmaps, icon, cursor";
    std::istringstream all(TINTOREL_LANGUAGES);
    // Equal sets mean that each language has at least one picture and that none appears beyond
    // those configured.
    EXPECT_EQ(languages, std::set<std::string>(std::istream_iterator<std::string>(all), {}))
        << "every language has pictures of its own";
    // The PNG icons and the SVG are added by name and so stay out of the count of shared pictures
    // above.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) files.push_back("tintorel5-" + std::to_string(size) + ".png");
    files.push_back("tintorel5.svg");
    ExpectSameFiles(built, dir_, files);
}

TEST_F(GeneratorsTest, SoundsComeOutTheSame) {
    ASSERT_EQ(std::system((std::string(TINTOREL_GEN_SOUND) + " '" + dir_ + "'").c_str()), 0);
    std::string built = std::string(TINTOREL_GEN_DIR) + "/sound";
    std::vector<std::string> files;
    for (const Listed& listed : ListedFiles(built + "/waves.list")) files.push_back(listed.file);
    // Guards against a shortened list, which would otherwise just compare fewer files.
    EXPECT_EQ(files.size(), 38u);
    ExpectSameFiles(built, dir_, files);
}

// The song is compared with the copy in the data directory, not with one in the generators'
// directory.
TEST_F(GeneratorsTest, SongComesOutTheSame) {
    std::string again = dir_ + "/tintorel5.mid";
    ASSERT_EQ(std::system((std::string(TINTOREL_GEN_SONG) + " '" + TINTOREL_SCORE + "' '" + again + "'").c_str()), 0);
    ExpectSameFiles(TINTOREL_DATA_DIR, dir_, {"tintorel5.mid"});
}

// A page that differs is reported and the loop goes on, but a failing tool ends the test at once.
TEST_F(GeneratorsTest, PagesComeOutTheSame) {
    for (const char* page : {"kite", "duck", "egg", "owl", "octopus", "tulip"}) {
        std::string svg = std::string(TINTOREL_SOURCE_DIR) + "/resources/pages/" + page + ".svg";
        std::string out = dir_ + "/" + page + ".tpg";
        ASSERT_EQ(std::system((std::string(TINTOREL_PAGE_TOOL) + " '" + svg + "' '" + out + "'").c_str()), 0);
        ExpectSameFiles(TINTOREL_DATA_DIR, dir_, {std::string(page) + ".tpg"});
    }
}

// The packer is fed the build's own art, sounds and catalogues rather than regenerated ones, so a
// difference here comes from the packing and not from another generator.
TEST_F(GeneratorsTest, PackComesOutTheSame) {
    std::string gen = TINTOREL_GEN_DIR;
    std::string command = std::string(TINTOREL_PACKER) + " '" + dir_ + "/tintorel5.pack' --list '" + gen + "/art' '" +
                          gen + "/art/bitmaps.list' --list '" + gen + "/sound' '" + gen + "/sound/waves.list' --list '" + gen +
                          "/po' '" + gen + "/po/catalogs.list' --strings '" +
                          TINTOREL_SOURCE_DIR + "/resources/strings.txt'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ExpectSameFiles(gen, dir_, {"tintorel5.pack"});
}

}  // namespace
