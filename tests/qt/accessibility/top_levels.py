"""The top-level objects (frames, dialogs) of the applications named so, as
AT-SPI serves them; an object that went away on the way is passed over."""
import pyatspi


def top_levels(app_name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != app_name:
            continue
        for j in range(app.childCount):
            top = app.getChildAtIndex(j)
            if top is not None:
                yield top
