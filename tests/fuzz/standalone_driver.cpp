// A driver for the fuzz entry point where libFuzzer is not at hand: it runs every input of the corpus
// folders and files it is given, then inputs made from them by random changes (bytes flipped, put in,
// cut out or repeated, dictionary tokens put in, two inputs spliced), until -runs or -max_total_time
// is reached. It takes the libFuzzer options it needs by the same names.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// Runs the corpus once unchanged, then feeds random variants of it to the target in the same
// process. The options fix the limits and the seed, files become byte arrays in one list, and the
// mutator draws its starting points from that list, which never grows. The target is set up once,
// before the first input. Its return values are ignored, so a failing input shows itself by ending
// the process.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Weak, so the program links without a sanitizer runtime; the address is then null and must be
// tested before the call.
extern "C" void __sanitizer_set_report_fd(void *fd) __attribute__((weak));

namespace {

// Bounds both what is read of a corpus file and what a mutated input may grow to.
constexpr qsizetype MaxLength = 4096;

struct Options {
    long long runs = -1;      // mutated inputs; -1: until the time is up
    long long seconds = 0;    // 0: no limit
    unsigned seed = 1;
    bool quietTarget = false; // -close_fd_mask=2: what the target writes to standard error is dropped
    QString dictionary;
    std::vector<QString> inputs;
};

Options parse(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const auto value = [&](const char *name) { return arg.mid(int(std::strlen(name))); };
        if (arg.startsWith(QLatin1String("-runs=")))
            o.runs = value("-runs=").toLongLong();
        else if (arg.startsWith(QLatin1String("-max_total_time=")))
            o.seconds = value("-max_total_time=").toLongLong();
        else if (arg.startsWith(QLatin1String("-seed=")))
            o.seed = value("-seed=").toUInt();
        else if (arg.startsWith(QLatin1String("-close_fd_mask=")))
            o.quietTarget = (value("-close_fd_mask=").toInt() & 2) != 0;
        else if (arg.startsWith(QLatin1String("-dict=")))
            o.dictionary = value("-dict=");
        else if (arg.startsWith(QLatin1Char('-')))
            std::fprintf(stderr, "standalone driver: %s is not taken\n", argv[i]);
        else
            o.inputs.push_back(arg);
    }
    // With neither limit given the mutation loop would never end, so only the corpus is run.
    if (o.runs < 0 && o.seconds == 0)
        o.runs = 0;
    return o;
}

// A file that cannot be opened gives an empty array, which still enters the corpus as an empty
// input.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(MaxLength) : QByteArray();
}

// Tokens of a libFuzzer dictionary: one quoted text a line, optionally named, with \\, \" and \xNN.
std::vector<QByteArray> readDictionary(const QString &path)
{
    std::vector<QByteArray> tokens;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tokens;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const qsizetype open = line.indexOf('"');
        // The size test rejects a line whose only quote is both the opening and the closing one.
        // For kw="GET" the quote is at 3 and the size is 8, so 3 bytes are taken from position 4.
        if (line.startsWith('#') || open < 0 || !line.endsWith('"') || line.size() - open < 2)
            continue;
        const QByteArray quoted = line.mid(open + 1, line.size() - open - 2);
        QByteArray token;
        for (qsizetype i = 0; i < quoted.size(); ++i) {
            if (quoted[i] != '\\' || i + 1 >= quoted.size()) {
                token += quoted[i];
            } else if (quoted[i + 1] == 'x' && i + 3 < quoted.size()) {
                // The bound above makes sure both digits are there: \x0d becomes the single byte
                // 13, and i skips the x and the digits.
                token += char(quoted.mid(i + 2, 2).toInt(nullptr, 16));
                i += 3;
            } else {
                token += quoted[++i];
            }
        }
        if (!token.isEmpty())
            tokens.push_back(token);
    }
    return tokens;
}

// The corpus passed to mutate must not be empty, since pick(0) gives 0 and element 0 is read
// regardless; main sees to that.
class Mutator {
public:
    Mutator(unsigned seed, std::vector<QByteArray> tokens) : random(seed), tokens(std::move(tokens)) {}

    QByteArray mutate(const std::vector<QByteArray> &corpus)
    {
        QByteArray input = corpus[pick(corpus.size())];
        const int changes = 1 + int(pick(4));
        for (int i = 0; i < changes; ++i)
            change(input, corpus);
        // Insertions and splices may pass the limit while changes are applied; the excess is cut
        // off only here, at the end.
        return input.left(MaxLength);
    }

private:
    // The bounds are inclusive, hence n - 1; for n = 0 that would wrap round to the largest
    // size_t.
    size_t pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(random) : 0; }

    void change(QByteArray &input, const std::vector<QByteArray> &corpus)
    {
        // One more than the size, so that a position just past the last byte can be drawn and
        // insertions can also append.
        const qsizetype at = qsizetype(pick(size_t(input.size()) + 1));
        switch (pick(6)) {
        case 0:
            if (!input.isEmpty())
                input[qsizetype(pick(size_t(input.size())))] = char(pick(256));
            break;
        case 1:
            input.insert(at, QByteArray(qsizetype(1 + pick(4)), char(pick(256))));
            break;
        case 2:
            input.remove(at, qsizetype(1 + pick(16)));
            break;
        case 3:
            // Repeats up to 32 bytes in front of themselves: "abcd" at 1 with length 2 becomes
            // "abcbcd".
            if (at < input.size())
                input.insert(at, input.mid(at, qsizetype(1 + pick(32))));
            break;
        case 4:
            if (!tokens.empty())
                input.insert(at, tokens[pick(tokens.size())]);
            break;
        default: {
            // Joins the head of the input to a tail of any entry, possibly the same one; an empty
            // tail merely truncates.
            const QByteArray &other = corpus[pick(corpus.size())];
            input = input.left(at) + other.mid(qsizetype(pick(size_t(other.size()) + 1)));
        }
        }
    }

    std::mt19937 random;
    std::vector<QByteArray> tokens;
};

} // namespace

int main(int argc, char **argv)
{
    const Options options = parse(argc, argv);
    std::vector<QByteArray> corpus;
    for (const QString &path : options.inputs) {
        const QFileInfo info(path);
        if (info.isDir()) {
            // Sorted by name, so that a seed meets the same corpus order on each run; subfolders
            // are not entered.
            const QStringList names = QDir(path).entryList(QDir::Files, QDir::Name);
            for (const QString &name : names)
                corpus.push_back(readAll(QDir(path).filePath(name)));
        } else if (info.isFile()) {
            corpus.push_back(readAll(path));
        }
    }
    if (corpus.empty())
        corpus.push_back(QByteArray());

    FILE *out = stderr;
    if (options.quietTarget) {
        // The real standard error must be duplicated before descriptor 2 is redirected, or the
        // closing line and the sanitizer reports would be lost too.
        const int kept = ::dup(2);
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (kept >= 0 && devnull >= 0) {
            ::dup2(devnull, 2);
            out = ::fdopen(kept, "w");
            if (__sanitizer_set_report_fd)
                __sanitizer_set_report_fd(reinterpret_cast<void *>(intptr_t(kept)));
        }
    }

    LLVMFuzzerInitialize(&argc, &argv);
    // Started after the set-up, so the time limit covers the corpus runs and the mutations but not
    // the initialization.
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    };
    long long runs = 0;
    // The corpus is run whole whatever the limits say, and its runs are not charged to -runs: 10
    // files with -runs=100 report 110.
    for (const QByteArray &input : corpus) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
        ++runs;
    }
    Mutator mutator(options.seed, readDictionary(options.dictionary));
    for (long long i = 0; options.runs < 0 || i < options.runs; ++i) {
        // The clock is read only every 64 inputs, the first included, so a corpus that used up the
        // time leaves no mutated runs.
        if (options.seconds > 0 && (i % 64) == 0 && elapsed() >= options.seconds)
            break;
        const QByteArray input = mutator.mutate(corpus);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
        ++runs;
    }
    std::fprintf(out, "Done %lld runs in %lld second(s)\n", runs, (long long)elapsed());
    std::fflush(out);
    return 0;
}
