// bare_window: the cheapest a 64 Hz Qt window can be, to measure the game
// against. A plain 1016x657 window woken on the same 1/64 s grid as the
// game's timer (a precise single-shot timer, re-armed in whole
// milliseconds), repainting either one 35x33 rectangle or the whole window
// per wake-up.
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

constexpr qint64 kPeriod = 15'625'000; // ns: 1/64 s
constexpr int kWidth = 1016, kHeight = 657;
constexpr int kSpotWidth = 35, kSpotHeight = 33;

class BareWindow final : public QWidget {
public:
    explicit BareWindow(bool full) : full_(full)
    {
        setWindowTitle(QStringLiteral("bare_window"));
        setFixedSize(kWidth, kHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
        wakeUp_.setSingleShot(true);
        wakeUp_.setTimerType(Qt::PreciseTimer);
        connect(&wakeUp_, &QTimer::timeout, this, [this] { wake(); });
        clock_.start();
        next_ = kPeriod;
        arm();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), Qt::black);
        p.fillRect(spot(), frame_ % 2 ? Qt::red : Qt::blue);
    }

private:
    // The spot changes colour every frame, so that every frame has new pixels.
    static QRect spot() { return {490, 300, kSpotWidth, kSpotHeight}; }

    void arm()
    {
        const qint64 wait = next_ - clock_.nsecsElapsed();
        wakeUp_.start(wait <= 0 ? 0 : static_cast<int>((wait + 999'999) / 1'000'000));
    }

    void wake()
    {
        const qint64 now = clock_.nsecsElapsed();
        if (now >= next_) {
            while (next_ <= now) next_ += kPeriod;
            ++frame_;
            if (full_) update();
            else update(spot());
        }
        arm();
    }

    bool full_;
    QTimer wakeUp_;
    QElapsedTimer clock_;
    qint64 next_ = 0;
    int frame_ = 0;
};

void usage(std::FILE* to)
{
    std::fputs("usage: bare_window --partial | --full\n"
               "A bare 1016x657 Qt window that repaints 64 times a second: one 35x33\n"
               "rectangle (--partial) or the whole window (--full). Runs until closed.\n",
               to);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        usage(stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("bare_window 1.0");
        return 0;
    }
    const bool full = argc == 2 && std::strcmp(argv[1], "--full") == 0;
    if (argc != 2 || (!full && std::strcmp(argv[1], "--partial") != 0)) {
        std::fputs("bare_window: arguments: expected --partial or --full\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    BareWindow window(full);
    window.show();
    return app.exec();
}
