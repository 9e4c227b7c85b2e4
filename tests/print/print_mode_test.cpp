// "printer.dta": created when missing, read as far as it goes, written over
// its first four bytes only.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "print/print_job.h"

namespace fs = std::filesystem;

namespace {

// Checks LoadPrintMode and SavePrintMode by comparing the global nPrintMode with the raw bytes of
// "printer.dta". The name is relative, so each test works in a temporary directory of its own, and
// TearDown steps back out before removing it. Write replaces the whole file and Read returns all
// of it, which lets a test see bytes that loading or saving should have left alone.
class PrintModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/tintorel-printmode-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir_ = templ;
        old_ = fs::current_path();
        fs::current_path(dir_);
        nPrintMode = 0;
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static void Write(const std::vector<uint8_t>& bytes) {
        std::ofstream f("printer.dta", std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> Read() {
        std::ifstream f("printer.dta", std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    fs::path dir_, old_;
};

TEST_F(PrintModeTest, MissingFileIsCreatedWithFourZeroBytes) {
    // A value other than 0, so that the 0 below must come from the load.
    nPrintMode = 5;
    LoadPrintMode();
    EXPECT_EQ(nPrintMode, 0);
    EXPECT_EQ(Read(), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(PrintModeTest, FileContentsGiveTheMode) {
    struct Case {
        std::vector<uint8_t> bytes;
        int mode;
    };
    // The lowest byte comes first: 0x34, 0x12 gives 0x34 + 0x12 * 256 = 0x1234. Bytes a short file
    // lacks count as 0, and the fourth byte carries the sign, so four 0xFF bytes give -1.
    const Case cases[] = {
        {{2, 0, 0, 0}, 2},
        {{}, 0},                           // empty: nothing replaces the 0
        {{2}, 2},                          // short: only the bytes it has
        {{0x34, 0x12}, 0x1234},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {{1, 0, 0, 0, 9, 9}, 1},           // bytes after the fourth are never read
        {{0x07, 0x00, 0x00, 0x80}, static_cast<int>(0x80000007u)},
    };
    for (const Case& c : cases) {
        Write(c.bytes);
        // If a short file were read over the old value, some of the 99 would show in the result.
        nPrintMode = 99;
        LoadPrintMode();
        EXPECT_EQ(nPrintMode, c.mode) << "file of " << c.bytes.size() << " bytes";
        EXPECT_EQ(Read(), c.bytes) << "loading changed the file";
    }
}

TEST_F(PrintModeTest, SavingWritesFourBytesAndKeepsWhatFollows) {
    nPrintMode = 2;
    SavePrintMode();
    EXPECT_EQ(Read(), (std::vector<uint8_t>{2, 0, 0, 0})) << "a created file holds exactly four bytes";

    // Six bytes: -2 is stored as FE FF FF FF over the four nines, and AA BB must survive, so
    // saving may not truncate.
    Write({9, 9, 9, 9, 0xAA, 0xBB});
    nPrintMode = -2;
    SavePrintMode();
    EXPECT_EQ(Read(), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0xAA, 0xBB}));

    // A file shorter than four bytes grows to four.
    Write({9});
    nPrintMode = 1;
    SavePrintMode();
    EXPECT_EQ(Read(), (std::vector<uint8_t>{1, 0, 0, 0}));
    LoadPrintMode();
    EXPECT_EQ(nPrintMode, 1);
}

TEST_F(PrintModeTest, AFileThatCannotBeOpenedOrCreatedChangesNothing) {
    // A directory of that name makes both opening and creating the file fail. Loading still sets
    // the mode to 0, and saving gives up without touching the directory.
    fs::create_directory("printer.dta");
    nPrintMode = 2;
    LoadPrintMode();
    EXPECT_EQ(nPrintMode, 0);
    nPrintMode = 2;
    SavePrintMode();
    EXPECT_TRUE(fs::is_directory("printer.dta"));
    EXPECT_TRUE(fs::is_empty("printer.dta"));
}

}  // namespace
