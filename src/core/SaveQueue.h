#pragma once

#include "IoResult.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>


class DataFileCodec;

// Writes the data files one after another on a thread of its own, so that neither the cipher nor
// the flush to disk holds up the window. Writes are done in the order they were asked for, so a
// later save of a file is never overtaken by an earlier one; each write stays atomic (old or new
// file, never half of one). A file is not written again when its plain content and form equal
// what it held when last written or read here, and nothing has replaced it since; when the save
// names the source the file's bytes were last made from, they are not even made again.
class SaveQueue final
{
public:
    // Makes the plain bytes; runs on the writer's thread, from a copy of the data it needs.
    using Maker = std::function<QByteArray()>;
    // Told the outcome, on the writer's thread.
    using Done = std::function<void(const IoResult &)>;
    // What the bytes are made from, when the caller can name it: an implicitly shared list's storage
    // (`keep` holds a copy of it, so that its content cannot change and its address is not reused) and
    // whatever else the bytes depend on, in `key`. The same key again makes the same bytes, so a save
    // of it to a file that holds them is skipped without making them.
    struct Source
    {
        QByteArray key;
        std::shared_ptr<const void> keep;
    };

    SaveQueue();
    ~SaveQueue(); // writes what was asked for, then stops
    Q_DISABLE_COPY_MOVE(SaveQueue)

    // The program's one writer, so that saves of every folder keep their order.
    static SaveQueue &shared();

    // Returns at once; `codec` (when given) enciphers on the writer's thread.
    void save(const QString &path, Maker make, std::shared_ptr<const DataFileCodec> codec, Done done = {},
              Source source = {});
    // The same, waiting for the outcome.
    IoResult saveAndWait(const QString &path, Maker make, std::shared_ptr<const DataFileCodec> codec,
                         Source source = {});
    // What a file read here holds in plain form, and the codec it was read with (null for plain).
    void remember(const QString &path, QByteArray plain, std::shared_ptr<const DataFileCodec> codec);
    // Makes the bytes of `source` and, when the file read or written last holds them in the same form,
    // names it as their source. Never writes.
    void recognize(const QString &path, Maker make, std::shared_ptr<const DataFileCodec> codec, Source source);
    // Returns once everything asked for so far is on disk.
    void waitForIdle();
    // Returns once every write of `path` asked for so far is done, so that a read sees the last save.
    void waitForWrites(const QString &path);

private:
    enum class Kind
    {
        Write,
        Remember,
        Recognize
    };
    struct Job
    {
        Kind kind = Kind::Write;
        QString path;
        Maker make;
        std::shared_ptr<const DataFileCodec> codec;
        Done done;
        QByteArray remembered; // for a file read: its plain bytes
        Source source;
    };
    struct Written
    {
        QByteArray digest;
        bool enciphered = false;
        std::weak_ptr<const DataFileCodec> codec;
        QByteArray onDisk; // inode, size and time of change, to see a file replaced by someone else
        Source source;     // what the bytes were made from, when known
    };

    void push(Job job);
    void run();
    void perform(Job &job);
    // The file holds what was last read or written here, in the form the job asks for.
    const Written *standing(const Job &job) const;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    QHash<QString, int> m_writesDue;   // under the mutex
    QHash<QString, Written> m_written; // the writer's thread only
    std::thread m_thread;
};
