#include "platform/heap.h"
#include "sanitizer.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace tallyhost;

namespace {

// The process's resident memory in bytes, from /proc.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4096 : -1;
}

TEST(Heap, MemoryFreedBetweenLiveBlocksGoesBackToTheSystem)
{
    if (test::kSanitizerAllocator)
        GTEST_SKIP() << "the address sanitizer's allocator keeps freed memory in quarantine, not the C library";
    // What a large print leaves: many small blocks freed, a few still in use among them, so the C
    // library cannot simply shorten its heap.
    std::vector<std::unique_ptr<char[]>> blocks(64 * 1024);
    for (auto &b : blocks) {
        b.reset(new char[1000]);
        std::fill_n(b.get(), 1000, 'x');
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        if (i % 256 != 0)
            blocks[i].reset();
    const qint64 before = residentBytes();
    ASSERT_GT(before, 0);
    heap::giveBack();
    const qint64 after = residentBytes();
    EXPECT_LT(after, before - 32 * 1024 * 1024) << before << " -> " << after;
}

} // namespace
