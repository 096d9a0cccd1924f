// A script read from a pipe, a terminal or a socket as its bytes arrive,
// watched by a socket notifier: the windows go on while its writer holds
// back the next line (a FIFO, --ghost <(rollumo-sim --solve hard)), and a
// close is honoured at once. Files and anything else are read as files.
#pragma once

#include "script/arriving_input.h"
#include "shell/result.h"

#include <QObject>
#include <QSocketNotifier>

#include <istream>
#include <memory>
#include <string>

namespace rollumo {

class ArrivingScript final : public QObject, public ArrivingInput {
    Q_OBJECT
public:
    // Takes `fd`, which it makes non-blocking and closes at the end.
    explicit ArrivingScript(int fd);
    ~ArrivingScript() override;
    ArrivingScript(const ArrivingScript&) = delete;
    ArrivingScript& operator=(const ArrivingScript&) = delete;

    // `path` opened to be read as it arrives when it is a pipe, a
    // terminal or a socket, without waiting for a FIFO's writer; null
    // when it is a file or a folder, to be read as a file. Fails with
    // strerror's text.
    static Result<std::unique_ptr<std::istream>> open(const std::string& path);

    bool wouldWait() const override;

signals:
    // More has arrived, or the input has ended.
    void arrived();

protected:
    // A read that failed throws std::ios_base::failure with its error code,
    // as a file stream's buffer does.
    int_type underflow() override;

private:
    void readArrived();
    // Made once the application is there (the script is opened before
    // it), at the first question.
    QSocketNotifier& notifier() const;
    void watch(bool on) const;

    int fd_;
    mutable std::unique_ptr<QSocketNotifier> notifier_;
    std::string held_;    // arrived, not yet handed to the reader
    std::string handing_; // the reader's get area
    bool lineEndHeld_ = false;
    bool ended_ = false;
    int error_ = 0;
};

} // namespace rollumo
