"""An object's role by the name at-spi2-core 2.46 (Debian 12) gives it, so
that the expected trees and events hold on every release: later versions
name a push button "button"."""
import pyatspi

_NAMES = {pyatspi.ROLE_PUSH_BUTTON: "push button"}


def role_name(acc):
    return _NAMES.get(acc.getRole(), acc.getRoleName())
