// Every Qt Widgets header includes this one first: found here, it stops a library below the
// windows from using widgets.
#error "Qt Widgets is used only by the windows"
