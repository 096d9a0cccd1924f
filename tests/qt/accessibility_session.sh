# For the tests that speak to the game through AT-SPI. Source it first,
# before x_session.sh: it runs the test again in a D-Bus session of its
# own, whatever the caller has (the session starts the accessibility bus
# and its registry).
if [ -z "${ROLLUMO_OWN_SESSION_BUS:-}" ]; then
    command -v dbus-run-session > /dev/null || { echo "FAIL: dbus-run-session is not installed (dbus)" >&2; exit 1; }
    # Without the caller's accessibility bus, which the session's services
    # would otherwise join.
    exec env -u AT_SPI_BUS_ADDRESS ROLLUMO_OWN_SESSION_BUS=1 dbus-run-session -- "$0" "$@"
fi

# Once x_session.sh has set the runtime folder: has the session's
# accessibility bus come up, the session's services started with that
# folder and the exported variables VAR... as they are now; its address
# goes into $accessibility_address.
start_accessibility_bus() { # VAR...
    local env="'XDG_RUNTIME_DIR': '$XDG_RUNTIME_DIR'" var
    for var; do env+=", '$var': '${!var}'"; done
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.UpdateActivationEnvironment "{$env}" > /dev/null ||
        fail "cannot set the session bus's activation environment"
    accessibility_address=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress) || fail "no accessibility bus (at-spi2-core)"
}
