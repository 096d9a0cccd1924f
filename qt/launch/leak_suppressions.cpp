// Sanitizer builds only: leaks that LeakSanitizer finds at exit inside
// system libraries under the Qt host, none of them the game's. Each line
// says why it is not a fault here.
//
// libdbus-1: Qt's D-Bus thread opens the session bus when one is running
// (for the accessibility bus). libdbus keeps that shared connection, with
// the buffer it reads messages into, until dbus_shutdown(), which Qt does
// not call at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
