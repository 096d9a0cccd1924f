// A whole program on the Qt host, for tests that drive its windows. Real
// timers do not run here: the tests never enter the event loop except
// where a modal box runs its own, and tick the model's timers themselves.
#pragma once

#include "program/program.h"
#include "program/tick_pacer.h"
#include "qt/host/qt_host.h"
#include "qt/render/label_painter.h"
#include "qt/render/twips.h"
#include "qt/windows/screen_window.h"
#include "shell/virtual_keys.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace rollumo::test {

class GameFixture : public ::testing::Test {
protected:
    GameFixture()
    {
        host.attach(program);
        program.start();
    }

    // Lets windows unloaded by the last event go.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ScreenWindow* windowOf(const Screen& screen) const { return host.window(screen); }

    template <class W>
    W* child(const Screen& screen, const char* name) const
    {
        ScreenWindow* w = windowOf(screen);
        return w ? w->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }

    // Easy, then Play!, clicked as a player does.
    void playEasy()
    {
        auto* easy = child<QRadioButton>(program.frmstart, "opt(0)");
        QTest::mouseClick(easy, Qt::LeftButton, {}, QPoint(6, easy->height() / 2));
        QTest::mouseClick(child<QPushButton>(program.frmstart, "cmdplay"), Qt::LeftButton);
        settle();
    }

    Delivery tick(Screen& screen, std::string_view timer)
    {
        return program.lifecycle.timerTick(screen, *screen.find(timer));
    }

    // Tick T (from 1) of steady play on the play screen, as the frame tests
    // play it: the down arrow held from tick 5 to 60, the ball put in the
    // wall `square` at 100 (the labels change), and every seventh wake-up
    // late, running two ticks. Returns how many ran.
    int steadyTick(int t, std::size_t square);

    QImage grab(const Screen& screen) const
    {
        return windowOf(screen)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::optional<int> endedWith;
    QtHost host{[this](int code) { endedWith = code; }};
    Program program{host};
};

// The colour of a model value, as a pixel shows it (no alpha).
inline QRgb rgbOf(Color c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)) & 0xFFFFFF; }

// Puts the ball in the middle of a wall; the next tick's contact tests
// find it there.
inline void ballInto(PlayfieldControls& k, std::size_t wall)
{
    const Shape& w = k.wall[wall];
    k.shpball.Left = w.Left + (w.Width - k.shpball.Width) / 2;
    k.shpball.Top = w.Top + (w.Height - k.shpball.Height) / 2;
}

inline int GameFixture::steadyTick(int t, std::size_t square)
{
    GameScreen& game = program.frmgame;
    if (t == 5) program.lifecycle.keyDown(game, vk::down, 0);
    if (t == 60) program.lifecycle.keyUp(game, vk::down, 0);
    if (t == 100) ballInto(game.c(), square);
    constexpr TickPacer::Nanos period = 15'625'000;
    TickPacer::Due due;
    due.run = t % 7 == 0 ? 2 : 1;
    due.firstDue = t * period;
    host.runTicks(game, *game.find("gametimer"), due, period, due.firstDue);
    return due.run;
}

// What a picture of a window on black shows where `label` lies, against
// the label drawn alone with `caption`.
inline bool showsLabel(const QImage& shot, const Label& label, const std::string& caption)
{
    Label expected = label;
    expected.Caption = caption;
    expected.Visible = true;
    const QRect r = pixelRect(label);
    QImage alone(r.size(), QImage::Format_RGB32);
    alone.fill(Qt::black);
    QPainter p(&alone);
    paintLabel(p, expected, QRect(QPoint(0, 0), r.size()));
    p.end();
    return shot.copy(r).convertToFormat(QImage::Format_RGB32) == alone;
}

// Pixels of exactly this colour inside a rectangle.
inline int countColor(const QImage& image, const QRect& area, QRgb color)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) ++n;
    return n;
}

// Pixels of this colour at half strength or more on black, as the edges
// of small antialiased text are.
inline int countShade(const QImage& image, const QRect& area, QRgb color)
{
    const int cr = qRed(color), cg = qGreen(color), cb = qBlue(color);
    const int cmax = std::max({cr, cg, cb});
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int pmax = std::max({qRed(p), qGreen(p), qBlue(p)});
            if (pmax * 2 < cmax) continue;
            const auto near = [&](int pc, int cc) { return std::abs(pc * cmax - cc * pmax) <= 24 * cmax; };
            if (near(qRed(p), cr) && near(qGreen(p), cg) && near(qBlue(p), cb)) ++n;
        }
    return n;
}

} // namespace rollumo::test
