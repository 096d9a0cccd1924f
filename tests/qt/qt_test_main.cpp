// GoogleTest with one QApplication for the whole run, set up like the
// game's own. It is made when the tests run, not when they are listed.
#include "qt/launch/application_setup.h"
#include "qt/launch/offscreen_notes.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "rollumo_qt_tests";
        static char* argv[] = {name, nullptr};
        rollumo::quietOffscreenNotes();
        app_ = std::make_unique<QApplication>(argc, argv);
        rollumo::prepareApplication(*app_);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
    return RUN_ALL_TESTS();
}
