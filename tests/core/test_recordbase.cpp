// The statistics file: byte layout, reads and writes beyond the end, opening
// rules, refused record numbers and two objects sharing one file.

#include "stats/recordbase.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zel7test::LeggiFile;
using zel7test::ScriviFile;
using zel7test::TempDir;

// Fixture giving each test a fresh temporary folder and a closed cRecordBase; members are
// destroyed in reverse order of declaration, so base goes before dir.
class RecordBase : public testing::Test {
protected:
    // Defaults to the usual statistics file name, and other names give extra files in the same
    // folder.
    fs::path File(std::string_view nome = "zel7.dat.rec") const { return dir / nome; }

    TempDir dir;
    cRecordBase base;
};

// A default-built base has no file, so every record operation throws logic_error rather than
// out_of_range, even for the valid number 1.
TEST_F(RecordBase, NewBaseIsClosed) {
    EXPECT_FALSE(base.Initialized());
    EXPECT_EQ(base.FileName(), "");
    // The cast to void is there because only the throw is checked.
    EXPECT_THROW((void)base.ReadRecord(1), std::logic_error);
    EXPECT_THROW(base.WriteRecord(1, {}), std::logic_error);
    EXPECT_THROW(base.ClearRecord(1), std::logic_error);
}

TEST_F(RecordBase, CreateNewMakesAnEmptyFileAndOpensIt) {
    ASSERT_TRUE(base.CreateNew(File()));
    EXPECT_TRUE(base.Initialized());
    EXPECT_EQ(base.FileName(), File().string());
    // CreateNew writes no header, so an empty base is a zero-byte file.
    EXPECT_EQ(fs::file_size(File()), 0u);
}

TEST_F(RecordBase, RecordTwoOccupiesBytesTwentyToThirtyNine) {
    ASSERT_TRUE(base.CreateNew(File()));
    // Record n starts at byte (n - 1) * 20, so record 2 takes bytes 20 to 39. Writing it first
    // fills the 20 bytes before it with zeros.
    base.WriteRecord(2, cRecordSpec{7, 0, 3, 4, 2});
    const std::string atteso = std::string(20, '\0') + std::string("\x07\0\0\0"
                                                                   "\0\0\0\0"
                                                                   "\x03\0\0\0"
                                                                   "\x04\0\0\0"
                                                                   "\x02\0\0\0",
                                                                   20);
    EXPECT_EQ(LeggiFile(File()), atteso);
}

TEST_F(RecordBase, FieldsAreLittleEndianSignedThirtyTwoBits) {
    ASSERT_TRUE(base.CreateNew(File()));
    // These values hit the extremes of a signed 32-bit field. In the expected bytes each field is
    // stored low byte first, so 0x01020304 appears as 04 03 02 01.
    const cRecordSpec r{-2, 0x01020304, 2147483647, -2147483647 - 1, 1};
    base.WriteRecord(1, r);
    EXPECT_EQ(LeggiFile(File()), std::string("\xFE\xFF\xFF\xFF"
                                             "\x04\x03\x02\x01"
                                             "\xFF\xFF\xFF\x7F"
                                             "\0\0\0\x80"
                                             "\x01\0\0\0",
                                             20));
    EXPECT_EQ(base.ReadRecord(1), r);
}

TEST_F(RecordBase, RecordsBeyondTheEndReadAsZerosAndWritingExtends) {
    // A 60-byte file holds exactly records 1 to 3.
    ScriviFile(File(), std::string(60, '\0'));
    ASSERT_TRUE(base.OpenExisting(File()));
    EXPECT_EQ(base.ReadRecord(2), cRecordSpec{});
    // Record 10 would start at byte 180, far past the end, yet it reads as a zero record with no
    // error.
    EXPECT_EQ(base.ReadRecord(10), cRecordSpec{});
    EXPECT_EQ(fs::file_size(File()), 60u); // reading never grows the file

    // Writing record 5 extends the file to 5 * 20 = 100 bytes. Record 4, never written, reads as
    // zeros from the gap.
    base.WriteRecord(5, cRecordSpec{1, 2, 3, 4, 2});
    EXPECT_EQ(fs::file_size(File()), 100u);
    EXPECT_EQ(base.ReadRecord(4), cRecordSpec{});
    EXPECT_EQ(base.ReadRecord(5), (cRecordSpec{1, 2, 3, 4, 2}));
}

TEST_F(RecordBase, LengthNotAMultipleOfTwenty) {
    // Two whole records and seven bytes of a third.
    std::string dati(47, '\0');
    dati[0] = 5;
    dati[20] = 6;
    // This sets the first byte of record 3, but only bytes 40 to 46 exist. Record 3 still reads as
    // all zeros, because a record counts only when all 20 of its bytes are present.
    dati[40] = 9;
    ScriviFile(File(), dati);
    ASSERT_TRUE(base.OpenExisting(File()));
    EXPECT_EQ(base.ReadRecord(1).nVisualizzate, 5);
    EXPECT_EQ(base.ReadRecord(2).nVisualizzate, 6);
    EXPECT_EQ(base.ReadRecord(3), cRecordSpec{}); // partly beyond the end
    EXPECT_EQ(base.ReadRecord(4), cRecordSpec{});

    // Rewriting a whole record inside the file leaves the partial tail and the 47-byte length
    // alone.
    base.WriteRecord(1, cRecordSpec{8, 0, 0, 0, 0});
    EXPECT_EQ(fs::file_size(File()), 47u);
    // Record 3 covers bytes 40 to 59, so writing it overwrites the 7 stray bytes and brings the
    // length to 60.
    base.WriteRecord(3, cRecordSpec{3, 0, 0, 0, 2});
    EXPECT_EQ(fs::file_size(File()), 60u);
    EXPECT_EQ(base.ReadRecord(3), (cRecordSpec{3, 0, 0, 0, 2}));
}

TEST_F(RecordBase, ReadRecordsGivesWhatSingleReadsWouldGive) {
    std::string dati(47, '\0'); // two whole records and part of a third
    dati[0] = 5;
    dati[20] = 6;
    dati[40] = 9;
    ScriviFile(File(), dati);
    ASSERT_TRUE(base.OpenExisting(File()));
    // The run 1 to 5 mixes two whole records, the partial third and two records beyond the end.
    const auto tutti = base.ReadRecords(1, 5);
    ASSERT_EQ(tutti.size(), 5u);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(tutti[static_cast<std::size_t>(n - 1)], base.ReadRecord(n)) << n;
    EXPECT_EQ(base.ReadRecords(2, 1), std::vector<cRecordSpec>{base.ReadRecord(2)});
    // A run wholly past the end gives the requested count of zero records, not an empty vector.
    EXPECT_EQ(base.ReadRecords(9, 2), std::vector<cRecordSpec>(2));
    EXPECT_TRUE(base.ReadRecords(1, 0).empty());
    // None of these bulk reads changed the file length.
    EXPECT_EQ(fs::file_size(File()), 47u);
}

TEST_F(RecordBase, RunsOfRecordsRefuseWhatSingleRecordsRefuse) {
    // With no file open, the closed-state error comes before any range check.
    EXPECT_THROW((void)base.ReadRecords(1, 2), std::logic_error);
    ASSERT_TRUE(base.CreateNew(File()));
    EXPECT_THROW((void)base.ReadRecords(0, 2), std::out_of_range);
    EXPECT_THROW((void)base.ReadRecords(-5, 10), std::out_of_range);
    EXPECT_THROW(base.ClearRecords(0, 2), std::out_of_range);
    // A run whose end cannot be addressed fails before anything is
    // allocated or written (the sanitizer build watches the arithmetic).
    for (const std::int64_t n : {INT64_MAX, INT64_MAX / 20}) {
        // Starting at record 2, a run of INT64_MAX / 20 records would end at byte (1 + INT64_MAX /
        // 20) * 20, just past INT64_MAX, so even this smaller count is refused with out_of_range.
        EXPECT_THROW((void)base.ReadRecords(2, n), std::out_of_range) << n;
        EXPECT_THROW(base.ClearRecords(2, n), std::out_of_range) << n;
    }
    // Nothing was written, so the file is still zero bytes.
    EXPECT_EQ(fs::file_size(File()), 0u);
}

TEST_F(RecordBase, ClearRecordWritesTwentyZeroBytes) {
    // Filling the file with 0x11 makes the cleared bytes stand out from the untouched ones.
    ScriviFile(File(), std::string(60, '\x11'));
    ASSERT_TRUE(base.OpenExisting(File()));
    base.ClearRecord(2);
    EXPECT_EQ(LeggiFile(File()),
              std::string(20, '\x11') + std::string(20, '\0') + std::string(20, '\x11'));
    // Clearing record 4, past the 60-byte end, extends the file to 80 bytes, as WriteRecord would.
    base.ClearRecord(4);
    EXPECT_EQ(fs::file_size(File()), 80u);
}

// Record numbers start at 1: anything else must never write before the
// start of the file.
class RecordBaseNumeroNonValido : public testing::TestWithParam<std::int64_t> {};

// Each invalid number must make all three operations throw out_of_range, leave the 40 bytes as
// they were and keep the base open.
TEST_P(RecordBaseNumeroNonValido, IsRefusedAndTouchesNothing) {
    TempDir dir;
    ScriviFile(dir / "s.rec", std::string(40, '\x05'));
    cRecordBase base;
    ASSERT_TRUE(base.OpenExisting(dir / "s.rec"));
    EXPECT_THROW((void)base.ReadRecord(GetParam()), std::out_of_range);
    EXPECT_THROW(base.WriteRecord(GetParam(), cRecordSpec{1, 1, 1, 1, 1}), std::out_of_range);
    EXPECT_THROW(base.ClearRecord(GetParam()), std::out_of_range);
    EXPECT_EQ(LeggiFile(dir / "s.rec"), std::string(40, '\x05'));
    EXPECT_TRUE(base.Initialized());
}

// The values are zero, small and 32-bit negatives, INT64_MIN and INT64_MAX. For INT64_MAX the
// offset (n - 1) * 20 does not fit in 64 bits.
INSTANTIATE_TEST_SUITE_P(Numeri, RecordBaseNumeroNonValido,
                         testing::Values(0, -1, -2147483648LL, INT64_MIN, INT64_MAX));

TEST_F(RecordBase, OffsetsBeyondTwoGigabytesDoNotWrap) {
    ASSERT_TRUE(base.CreateNew(File()));
    // Record 110,000,000 starts at byte 2,199,999,980, above 2^31. The file
    // is sparse: only the last 20 bytes take room.
    const std::int64_t n = 110'000'000;
    base.WriteRecord(n, cRecordSpec{42, 0, 0, 0, 2});
    // The file ends right after record n, at 110,000,000 * 20 = 2,200,000,000 bytes.
    EXPECT_EQ(fs::file_size(File()), static_cast<std::uintmax_t>(n) * 20);
    EXPECT_EQ(base.ReadRecord(n).nVisualizzate, 42);
    EXPECT_EQ(base.ReadRecord(1), cRecordSpec{});
    // This record starts at byte 52,516,340, which is 2,147,483,640 bytes before record n, and it
    // must still read as zero.
    EXPECT_EQ(base.ReadRecord(n - 107374182).nVisualizzate, 0); // 2^31 / 20 records earlier
}

TEST_F(RecordBase, CreateNewOnAnExistingFileChangesNothing) {
    ScriviFile(File("altro.rec"), "x");
    ASSERT_TRUE(base.CreateNew(File()));
    // A refused CreateNew keeps the file already open and its name, and leaves the existing file's
    // contents untouched.
    EXPECT_FALSE(base.CreateNew(File("altro.rec")));
    EXPECT_EQ(base.FileName(), File().string());
    EXPECT_TRUE(base.Initialized());
    EXPECT_EQ(LeggiFile(File("altro.rec")), "x");

    cRecordBase chiusa;
    // On a closed base, a refused CreateNew leaves it closed.
    EXPECT_FALSE(chiusa.CreateNew(File("altro.rec")));
    EXPECT_FALSE(chiusa.Initialized());
}

TEST_F(RecordBase, OpenExistingOnAMissingFileChangesNothing) {
    ASSERT_TRUE(base.CreateNew(File()));
    // OpenExisting does not create the missing file and keeps the first file open.
    EXPECT_FALSE(base.OpenExisting(File("manca.rec")));
    EXPECT_EQ(base.FileName(), File().string());
    EXPECT_FALSE(fs::exists(File("manca.rec")));

    cRecordBase chiusa;
    EXPECT_FALSE(chiusa.OpenExisting(File("manca.rec")));
    EXPECT_FALSE(chiusa.Initialized());
}

TEST_F(RecordBase, OpeningAnotherFileClosesTheFirst) {
    ScriviFile(File("a.rec"), "");
    ScriviFile(File("b.rec"), "");
    ASSERT_TRUE(base.OpenExisting(File("a.rec")));
    // Opening a second file replaces the first, so later writes go only to b.rec.
    ASSERT_TRUE(base.OpenExisting(File("b.rec")));
    EXPECT_EQ(base.FileName(), File("b.rec").string());
    base.WriteRecord(1, cRecordSpec{1, 0, 0, 0, 0});
    EXPECT_EQ(fs::file_size(File("a.rec")), 0u);
    EXPECT_EQ(fs::file_size(File("b.rec")), 20u);
}

TEST_F(RecordBase, AFolderCannotBeOpened) {
    fs::create_directory(File("cartella"));
    // A directory exists at this path but is still refused, and the base stays closed.
    EXPECT_FALSE(base.OpenExisting(File("cartella")));
    EXPECT_FALSE(base.Initialized());
}

TEST_F(RecordBase, CloseTwiceIsHarmless) {
    ASSERT_TRUE(base.CreateNew(File()));
    base.CloseRecordBase();
    EXPECT_FALSE(base.Initialized());
    EXPECT_EQ(base.FileName(), "");
    // A second close on an already closed base has no effect and does not throw.
    base.CloseRecordBase();
    EXPECT_FALSE(base.Initialized());
    EXPECT_THROW((void)base.ReadRecord(1), std::logic_error);
}

TEST_F(RecordBase, TwoObjectsOnOneFileSeeEachOthersWrites) {
    ASSERT_TRUE(base.CreateNew(File()));
    cRecordBase schermo;
    ASSERT_TRUE(schermo.OpenExisting(File()));

    // A write through one object is visible to the other's next read, with no explicit flush
    // between them.
    base.WriteRecord(3, cRecordSpec{1, 0, 1, 0, 0});
    EXPECT_EQ(schermo.ReadRecord(3), (cRecordSpec{1, 0, 1, 0, 0}));
    schermo.ClearRecord(3);
    EXPECT_EQ(base.ReadRecord(3), cRecordSpec{});
    schermo.WriteRecord(3, cRecordSpec{2, 0, 1, 1, 2});
    EXPECT_EQ(base.ReadRecord(3), (cRecordSpec{2, 0, 1, 1, 2}));
    // Closing one leaves the other working.
    schermo.CloseRecordBase();
    // Closing schermo leaves base's own open file working.
    base.WriteRecord(4, cRecordSpec{9, 0, 0, 0, 0});
    EXPECT_EQ(base.ReadRecord(4).nVisualizzate, 9);
}

TEST_F(RecordBase, DestructionClosesTheFile) {
    {
        // breve is destroyed at the closing brace, and its write must be in the file for base to
        // read it back afterwards.
        cRecordBase breve;
        ASSERT_TRUE(breve.CreateNew(File()));
        breve.WriteRecord(1, cRecordSpec{1, 0, 0, 0, 0});
    }
    ASSERT_TRUE(base.OpenExisting(File()));
    EXPECT_EQ(base.ReadRecord(1).nVisualizzate, 1);
}

} // namespace
