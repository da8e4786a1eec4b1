/*
 * Checks the file wrappers. For ozFile: static queries, the create-write-read-close cycle,
 * nanosecond write times and failure on missing files. For ozMappedFile: one object reopened on a
 * normal file, an empty file, a missing path, a folder and a pipe. For ozByteBuffer: appending raw
 * bytes, including NUL and 0xFF.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "tests/TempFolder.h"
#include "veraz/ozByteBuffer.h"
#include "veraz/ozFile.h"
#include "veraz/ozMappedFile.h"

using veraz::ozFile;

TEST(ozFile, CreateWriteReadAndQuery) {
    TempFolder folder;
    auto path = folder / "a.txt";
    EXPECT_FALSE(ozFile::Exists(path));
    EXPECT_FALSE(ozFile::IsWritable(path));
    // A missing file has no size at all, which differs from size 0.
    EXPECT_FALSE(ozFile::FileSize(path).has_value());

    ozFile out;
    ASSERT_TRUE(out.Create(path));
    ASSERT_TRUE(out.Write("hello", 5));
    EXPECT_EQ(out.Size(), 5);
    out.Close();

    EXPECT_TRUE(ozFile::Exists(path));
    EXPECT_EQ(ozFile::FileSize(path), 5);
    EXPECT_TRUE(ozFile::IsWritable(path));

    ozFile in;
    ASSERT_TRUE(in.Open(path));
    char buffer[16];
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    // A read at end of file returns 0, not -1.
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 0);

    // Create-always truncates an existing file.
    ASSERT_TRUE(out.Create(path));
    out.Close();
    EXPECT_EQ(ozFile::FileSize(path), 0);
}

TEST(ozFile, WriteTimeHasNanosecondsAndReadOnlyIsOwnerWrite) {
    TempFolder folder;
    auto path = folder / "t.txt";
    WriteAll(path, "x");
    // Access time is left alone. Modification time gets an arbitrary seconds value with a nonzero
    // nanosecond part, so LastWriteTime must keep the fraction.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(ozFile::LastWriteTime(path), 1700000000LL * 1'000'000'000 + 123456789);

    ::chmod(path.c_str(), 0444);
    EXPECT_FALSE(ozFile::IsWritable(path));
}

TEST(ozFile, OpenFailsCleanly) {
    TempFolder folder;
    ozFile file;
    EXPECT_FALSE(file.Open(folder / "missing"));
    EXPECT_FALSE(file.IsOpen());
    // Reading from a file that never opened returns -1, which tells failure apart from end of
    // file.
    EXPECT_EQ(file.Read(nullptr, 0), -1);
    EXPECT_FALSE(file.Write("x", 1));
}

TEST(ozMappedFile, MapsRegularEmptyAndSpecialFiles) {
    TempFolder folder;
    WriteAll(folder / "data", std::string("abc\0def", 7));
    WriteAll(folder / "empty", "");

    veraz::ozMappedFile mapped;
    ASSERT_TRUE(mapped.Open(folder / "data"));
    EXPECT_EQ(mapped.View(), std::string_view("abc\0def", 7));

    // Reopening replaces the earlier contents, and an empty file still opens, with size 0.
    ASSERT_TRUE(mapped.Open(folder / "empty"));
    EXPECT_EQ(mapped.Size(), 0u);

    EXPECT_FALSE(mapped.Open(folder / "missing"));
    EXPECT_FALSE(mapped.Open(folder.Path()));  // a folder is not a file

    // A pipe cannot be mapped; it is read into memory instead.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::thread writer([fd = fds[1]] {
        std::string chunk(100000, 'p');
        (void)::write(fd, chunk.data(), chunk.size());
        ::close(fd);
    });
    ASSERT_TRUE(mapped.Open("/proc/self/fd/" + std::to_string(fds[0])));
    // 100000 bytes is more than a default Linux pipe holds, so the writer blocks until Open drains
    // the pipe. Joining only after Open keeps the test from deadlocking.
    writer.join();
    ::close(fds[0]);
    EXPECT_EQ(mapped.Size(), 100000u);
}

TEST(ozByteBuffer, AppendsBytes) {
    veraz::ozByteBuffer buffer;
    buffer.Append("ab");
    buffer.PushBack(0);
    buffer.Append("\xff", 1);
    EXPECT_EQ(buffer.View(), std::string_view("ab\0\xff", 4));
    buffer.Clear();
    EXPECT_TRUE(buffer.Empty());
}
