// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "DesktopSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts a window manager and its panel on the tests' X server, reports where windows lie, and
// stops the processes again. The constructor looks up a row in a table of desktops, records the
// root window's properties, then starts a session bus if needed, the window manager and a panel if
// needed, waiting for each before going on. Start() puts these processes into one group, which
// StopAll() ends before the recorded properties are put back. Whether the window manager and panel
// are up is judged by what the X server reports, not by their processes. A step that fails returns
// early with running still false, and the destructor cleans up what had started.
constexpr int StartTimeout = 10000;
constexpr int StopTimeout = 5000;
// In milliseconds, like the other two. It is the wait for one probe window, so ShowsNewWindows()
// makes 10000 / 500 = 20 attempts.
constexpr int ProbeTimeout = 500;

// xcb hands out replies that the caller must release with free(). A null reply, from a failed
// request or a lost connection, passes through as an empty pointer, so callers test the result
// before they read it.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Adopt(Reply* reply)
{
    return { reply, &std::free };
}

// One row of the table of desktops. The first string of each command is the program, which
// MissingProgram() looks up and which names the log file; windowManager must therefore never be
// empty.
struct Desktop
{
    QString name;
    QStringList windowManager;
    /** Started once the window manager runs; empty where the window manager starts it. */
    QStringList panel;
    /** How its user makes the panel go and come back; empty: its process stops and starts. */
    QStringList hide;
    QStringList show;
    /** Settings that go into the home's xfconf channels (kept on a session bus of its own). */
    QString xfconfChannel;
    /** False: the window manager alone, nothing along the screen's edges. */
    bool withPanel = true;
};

QVector<Desktop> Desktops()
{
    const QString dir = QStringLiteral(NUVALET_DESKTOPS_DIR "/");
    // The bar command is appended as one argument, so i3-msg receives "bar mode dock" as a single
    // message rather than three words.
    const QStringList i3bar { QStringLiteral("i3-msg"), QStringLiteral("-q") };
    // The bar's name is appended as the last argument, so one configuration file serves both the
    // top and the bottom variant.
    const QStringList polybar { QStringLiteral("polybar"), QStringLiteral("-q"),
        QStringLiteral("-c"), dir + QStringLiteral("polybar.ini") };
    const auto i3 = [&dir](const char* config) {
        return QStringList { QStringLiteral("i3"), QStringLiteral("-c"),
            dir + QLatin1String(config) };
    };
    return {
        { QStringLiteral("i3"), i3("i3-bottom.conf"), {},
            i3bar + QStringList(QStringLiteral("bar mode invisible")),
            i3bar + QStringList(QStringLiteral("bar mode dock")), {} },
        { QStringLiteral("i3-top"), i3("i3-top.conf"), {},
            i3bar + QStringList(QStringLiteral("bar mode invisible")),
            i3bar + QStringList(QStringLiteral("bar mode dock")), {} },
        { QStringLiteral("i3-polybar"), i3("i3.conf"),
            polybar + QStringList(QStringLiteral("bottom")), {}, {}, {} },
        { QStringLiteral("i3-polybar-top"), i3("i3.conf"),
            polybar + QStringList(QStringLiteral("top")), {}, {}, {} },
        { QStringLiteral("openbox-tint2"),
            { QStringLiteral("openbox"), QStringLiteral("--sm-disable") },
            { QStringLiteral("tint2"), QStringLiteral("-c"), dir + QStringLiteral("tint2rc") }, {},
            {}, {} },
        { QStringLiteral("xfwm4-xfce4-panel"),
            { QStringLiteral("xfwm4"), QStringLiteral("--sm-client-disable") },
            { QStringLiteral("xfce4-panel"), QStringLiteral("--disable-wm-check") }, {}, {},
            dir + QStringLiteral("xfce4-panel.xml") },
        { QStringLiteral("openbox"), { QStringLiteral("openbox"), QStringLiteral("--sm-disable") },
            {}, {}, {}, {}, false },
    };
}

// The table is built once and lives until the program ends, so the returned pointer stays valid
// for any caller. An unknown name gives null.
const Desktop* Find(const QString& name)
{
    static const QVector<Desktop> desktops = Desktops();
    for (const Desktop& desktop : desktops) {
        if (desktop.name == name)
            return &desktop;
    }
    return nullptr;
}

// The second argument 0 makes the server create the atom if it does not exist yet, so a name that
// no client has used still gets a value to compare with later. XCB_ATOM_NONE comes back only when
// there is no reply.
xcb_atom_t InternAtom(xcb_connection_t* connection, const QByteArray& name)
{
    const auto reply = Adopt(xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A missing reply counts as not owned, so a broken connection reads the same as a selection that
// is free.
bool SelectionOwned(xcb_connection_t* connection, xcb_atom_t selection)
{
    const auto owner = Adopt(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

// Keeps warnings short: a log of 5000 bytes is read from offset 3000, one of 300 bytes from the
// start. A log that cannot be opened gives an empty text.
QByteArray Tail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    file.seek(std::max<qint64>(0, size - 2000));
    return file.readAll();
}

} // namespace

// An unknown name also gives an empty string, so an empty result does not prove that the desktop
// exists; the constructor calls Find() separately for that.
QString DesktopSession::MissingProgram(const QString& name)
{
    const Desktop* desktop = Find(name);
    if (!desktop)
        return {};
    QStringList programs { desktop->windowManager.first() };
    if (!desktop->panel.isEmpty())
        programs.append(desktop->panel.first());
    // The show command is not looked up: in the table it starts with the same program as the hide
    // command.
    if (!desktop->hide.isEmpty())
        programs.append(desktop->hide.first());
    // A desktop with xfconf settings gets a session bus of its own, which the constructor starts
    // with this program.
    if (!desktop->xfconfChannel.isEmpty())
        programs.append(QStringLiteral("dbus-daemon"));
    for (const QString& program : std::as_const(programs)) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return program;
    }
    return {};
}

// Opens its own connection, since there is no session object to borrow one from. xcb_connect()
// returns an object even on failure, which is why the error is asked for separately and the
// disconnect happens in both cases.
bool DesktopSession::WindowManagerOnDisplay()
{
    int screen = 0;
    xcb_connection_t* display = xcb_connect(nullptr, &screen);
    const bool owned = !xcb_connection_has_error(display)
        && SelectionOwned(display, InternAtom(display, "WM_S" + QByteArray::number(screen)));
    xcb_disconnect(display);
    return owned;
}

DesktopSession::DesktopSession(const QString& name)
{
    int screen = 0;
    connection = xcb_connect(nullptr, &screen);
    const Desktop* desktop = Find(name);
    if (!desktop) {
        qWarning("DesktopSession: no desktop is called %s", qPrintable(name));
        return;
    }
    if (xcb_connection_has_error(connection) || !MissingProgram(name).isEmpty() || !home.isValid())
        return;
    // xcb_connect() gave the number of the display's default screen, but the setup data offers the
    // screens only as a sequence, so the iterator is stepped that many times.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    root = it.data->root;
    rootSize = QSize(it.data->width_in_pixels, it.data->height_in_pixels);
    windowManagerSelection = InternAtom(connection, "WM_S" + QByteArray::number(screen));
    typeAtom = InternAtom(connection, "_NET_WM_WINDOW_TYPE");
    dockAtom = InternAtom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    // Without this check the later wait for the selection would succeed at once on the other
    // window manager's account, and the session would pass for started.
    if (WindowManagerRuns()) {
        qWarning("DesktopSession: a window manager runs on the display already");
        return;
    }
    // Must come before the first Start(), so that the copy holds nothing the session's programs
    // have set. The destructor relies on this: a nonzero group implies that the copy has been
    // taken.
    rootProperties = RootProperties();
    // The processes that the session's programs start and leave become this one's, to be
    // waited for when the session stops.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    panelCommand = desktop->panel;
    hideCommand = desktop->hide;
    showCommand = desktop->show;

    // Settings, caches and sockets in a home of their own, gone with the session.
    const QString path = home.path();
    // Starts from the caller's environment, so that DISPLAY and PATH carry over, and then replaces
    // what would lead the programs to the user's own files.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), path);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path + QStringLiteral("/runtime"));
    // GTK's accessibility bridge would start a bus of its own.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    QDir(path).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(path + QStringLiteral("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The settings file is in place before any program starts, so the first reader of the channel
    // already finds it.
    if (!desktop->xfconfChannel.isEmpty()) {
        const QString channels = path + QStringLiteral("/config/xfce4/xfconf/xfce-perchannel-xml");
        QDir(path).mkpath(channels);
        QFile::copy(desktop->xfconfChannel,
            channels + QLatin1Char('/') + QFileInfo(desktop->xfconfChannel).fileName());
        const QString bus = path + QStringLiteral("/bus");
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + bus);
        // Start() passes on the member, not env, so it has to be filled before the bus daemon is
        // started.
        environment = env.toStringList();
        Start({ QStringLiteral("dbus-daemon"), QStringLiteral("--session"),
                  QStringLiteral("--nofork"), QStringLiteral("--address=unix:path=") + bus },
            QStringLiteral("dbus-daemon.log"));
        // The socket file appearing is the sign that the daemon listens; the window manager is
        // started only after it.
        if (!QTest::qWaitFor([&bus] { return QFile::exists(bus); }, StartTimeout)) {
            qWarning("DesktopSession: the session bus did not start");
            return;
        }
    } else {
        // Replaces an address inherited from the caller, through which the programs could
        // otherwise reach the session bus of whoever runs the test.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        environment = env.toStringList();
    }

    const QString windowManagerLog = desktop->windowManager.first() + QStringLiteral(".log");
    Start(desktop->windowManager, windowManagerLog);
    if (!QTest::qWaitFor([this] { return WindowManagerRuns(); }, StartTimeout)) {
        qWarning("DesktopSession: %s did not start:\n%s",
            qPrintable(desktop->windowManager.first()),
            Tail(home.filePath(windowManagerLog)).constData());
        return;
    }
    // Comes before the panel is started, because a panel mapped too early could stay unmanaged and
    // the wait for it would then run out.
    if (!ShowsNewWindows()) {
        qWarning("DesktopSession: %s shows no window that is mapped:\n%s",
            qPrintable(desktop->windowManager.first()),
            Tail(home.filePath(windowManagerLog)).constData());
        return;
    }
    if (!desktop->withPanel) {
        running = true;
        return;
    }
    // Where the window manager brings the panel itself, the panel's pid stays 0 and HidePanel()
    // works through the hide command instead.
    if (!panelCommand.isEmpty())
        panel = Start(panelCommand, panelCommand.first() + QStringLiteral(".log"));
    running = QTest::qWaitFor([this] { return PanelInPlace(); }, StartTimeout);
    if (!running) {
        // A panel that the window manager starts has no log of its own, so the window manager's
        // log is shown.
        const QString log = panelCommand.isEmpty() ? windowManagerLog
                                                   : panelCommand.first() + QStringLiteral(".log");
        qWarning("DesktopSession: the panel of %s did not come:\n%s", qPrintable(name),
            Tail(home.filePath(log)).constData());
    }
}

// The processes go first, then the X state they leave, and the connection last, since the checks
// and the restoring use it. The temporary home is removed after this body, when its member is
// destroyed, so it outlasts the programs that write to it.
DesktopSession::~DesktopSession()
{
    StopAll();
    // With no group nothing was started, and the property copy may be empty; restoring from an
    // empty copy would delete every property of the root window.
    if (group) {
        // Windows and the selection go as the server sees the connections close.
        if (!QTest::qWaitFor(
                [this] { return !WindowManagerRuns() && Panel().isNull(); }, StopTimeout))
            qWarning("DesktopSession: the window manager or its panel is still on the display");
        RestoreRootProperties();
    }
    xcb_disconnect(connection);
}

// Returns the child's pid, or 0 if fork() failed. A program that cannot be executed still yields a
// pid: the child exits with 127, and callers notice it when what they wait for does not appear.
pid_t DesktopSession::Start(const QStringList& command, const QString& log)
{
    // Everything the child needs is made before fork(): after it, only system calls.
    const QByteArray program = QFile::encodeName(QStandardPaths::findExecutable(command.first()));
    // Owns the bytes that argv points into, so it must stay alive and unchanged until execve();
    // variables does the same for envp.
    QVector<QByteArray> strings;
    for (const QString& argument : command)
        strings.append(argument.toLocal8Bit());
    QVector<char*> argv;
    for (QByteArray& string : strings)
        argv.append(string.data());
    // execve() finds the end of both arrays by a null pointer.
    argv.append(nullptr);
    QVector<QByteArray> variables;
    for (const QString& variable : std::as_const(environment))
        variables.append(variable.toLocal8Bit());
    QVector<char*> envp;
    for (QByteArray& variable : variables)
        envp.append(variable.data());
    envp.append(nullptr);
    // Append mode keeps the earlier output when ShowPanel() starts the panel a second time with
    // the same log name.
    const int logFile = open(QFile::encodeName(home.filePath(log)).constData(),
        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);

    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlives a crashed test
        // With group still 0 the child becomes the leader of a new group; later children join that
        // one.
        setpgid(0, group);
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        // dup2() does not copy the close-on-exec flag, so output and error stay open in the new
        // program although logFile itself was opened with it.
        dup2(logFile, STDOUT_FILENO);
        dup2(logFile, STDERR_FILENO);
        // Nor holds the test's X connection or the pipes of whoever runs the test.
        for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd)
            close(fd);
        execve(program.constData(), argv.data(), envp.data());
        // Reached only if execve() failed. _exit() skips the exit handlers and the buffered output
        // that the child copied from the test process.
        _exit(127);
    }
    close(logFile);
    if (pid < 0)
        return 0;
    // Also here, so that the group exists whichever of the two runs first.
    setpgid(pid, group ? group : pid);
    // The first process started, the bus daemon or else the window manager, gives the group its
    // number.
    if (!group)
        group = pid;
    return pid;
}

void DesktopSession::StopAll()
{
    // Needed before the kill() below: with group 0 it would signal the test's own process group.
    if (!group)
        return;
    // The processes the session's programs started themselves are in the group too, and
    // are this process's children once their parents have gone.
    kill(-group, SIGTERM);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Limited to the group, so that other children of the test are left for their own owners
        // to reap. A negative result means that no child is left in the group, 0 that some still
        // run, and a pid that one was collected and the next can be tried at once.
        const pid_t reaped = waitpid(-group, nullptr, WNOHANG);
        if (reaped < 0)
            break;
        if (reaped > 0)
            continue;
        // Tested before the kill below, which gives three phases: up to 5 s the processes may end
        // by themselves, from 5 s to 10 s they are sent SIGKILL on each pass, and after that the
        // wait is given up.
        if (timer.hasExpired(2 * StopTimeout)) {
            qWarning("DesktopSession: processes of the session do not stop");
            break;
        }
        if (timer.hasExpired(StopTimeout))
            kill(-group, SIGKILL);
        QTest::qSleep(10);
    }
}

bool DesktopSession::WindowManagerRuns() const
{
    return SelectionOwned(connection, windowManagerSelection);
}

// Measured with openbox 3.6, and at times xfwm4: a window mapped in the first few hundred
// milliseconds after it owns the screen is never managed, and so never shown. A probe window
// is mapped afresh until one shows.
bool DesktopSession::ShowsNewWindows() const
{
    for (int attempt = 0; attempt < StartTimeout / ProbeTimeout; ++attempt) {
        // A new window for each attempt, because one that was missed stays unmanaged. It does not
        // set override-redirect, so mapping it goes through the window manager like an ordinary
        // window.
        const xcb_window_t probe = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 50, 50, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(connection, probe);
        const bool shown = QTest::qWaitFor([&] { return Viewable(probe); }, ProbeTimeout);
        xcb_destroy_window(connection, probe);
        // Sends the destroy request now; on success no reply is awaited here that would push it
        // out of xcb's buffer.
        xcb_flush(connection);
        if (shown)
            return true;
    }
    return false;
}

// Viewable means mapped with every ancestor mapped too, so a client inside a frame that is still
// hidden does not count. A window that is gone gives false.
bool DesktopSession::Viewable(xcb_window_t window) const
{
    const auto attributes = Adopt(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Returns the first visible window of type dock, in root coordinates, or a null rectangle.
// Requests for a whole level are sent before the first reply is read, which costs about one round
// trip a level instead of several for each window.
QRect DesktopSession::Panel() const
{
    // The whole tree, a level at a time: a window manager may put the panel in a frame.
    QVector<xcb_window_t> level { root };
    while (!level.isEmpty()) {
        QVector<xcb_query_tree_cookie_t> trees;
        QVector<xcb_get_window_attributes_cookie_t> attributes;
        QVector<xcb_get_property_cookie_t> types;
        for (const xcb_window_t window : std::as_const(level)) {
            trees.append(xcb_query_tree(connection, window));
            attributes.append(xcb_get_window_attributes(connection, window));
            types.append(xcb_get_property(connection, 0, window, typeAtom, XCB_ATOM_ATOM, 0, 32));
        }
        QVector<xcb_window_t> next;
        // Windows may vanish between request and reply; their replies are then null, and each use
        // below allows for that.
        for (int i = 0; i < level.size(); ++i) {
            const auto tree = Adopt(xcb_query_tree_reply(connection, trees.at(i), nullptr));
            const auto attribute
                = Adopt(xcb_get_window_attributes_reply(connection, attributes.at(i), nullptr));
            const auto type = Adopt(xcb_get_property_reply(connection, types.at(i), nullptr));
            // Skips the children as well, since nothing below an unmapped window can be seen. This
            // is how a panel that is hidden but not destroyed counts as gone.
            if (level.at(i) != root
                && (!attribute || attribute->map_state != XCB_MAP_STATE_VIEWABLE))
                continue;
            if (type && type->format == 32) {
                const auto* values
                    = static_cast<const xcb_atom_t*>(xcb_get_property_value(type.get()));
                // The length is in bytes and an atom takes four: 8 bytes are 2 atoms. The type
                // property is a list, so the dock type may stand at any place in it.
                const int count = xcb_get_property_value_length(type.get()) / 4;
                if (std::find(values, values + count, dockAtom) != values + count) {
                    const auto geometry = Adopt(xcb_get_geometry_reply(
                        connection, xcb_get_geometry(connection, level.at(i)), nullptr));
                    // A window's geometry is relative to its parent, perhaps a frame, so the
                    // position is found by translating the window's own origin to the root.
                    const auto position = Adopt(xcb_translate_coordinates_reply(connection,
                        xcb_translate_coordinates(connection, level.at(i), root, 0, 0), nullptr));
                    if (geometry && position)
                        return { position->dst_x, position->dst_y, geometry->width,
                            geometry->height };
                }
            }
            if (tree) {
                const xcb_window_t* below = xcb_query_tree_children(tree.get());
                next.append(QVector<xcb_window_t>(
                    below, below + xcb_query_tree_children_length(tree.get())));
            }
        }
        level = next;
    }
    return {};
}

// The panel must span the full width and touch the top or bottom edge, which rules out one that is
// still being laid out. QRect::bottom() is the last row inside: on a screen 768 high, a panel 20
// high at y = 748 ends at 767. A null rectangle has width 0 and fails.
bool DesktopSession::PanelInPlace() const
{
    const QRect panel = Panel();
    return panel.width() == rootSize.width() && panel.height() > 0
        && (panel.top() == 0 || panel.bottom() == rootSize.height() - 1);
}

// Without a hide command the panel's process is ended and reaped. The pid is then cleared, so a
// second call returns false instead of signalling a number that may belong to another process by
// then.
bool DesktopSession::HidePanel()
{
    if (hideCommand.isEmpty()) {
        if (panel <= 0)
            return false;
        kill(panel, SIGTERM);
        waitpid(panel, nullptr, 0);
        panel = 0;
    } else if (!RunCommand(hideCommand)) {
        return false;
    }
    return QTest::qWaitFor([this] { return Panel().isNull(); }, StartTimeout);
}

// The counterpart of HidePanel(): a panel that was stopped is started anew with its first command
// and joins the session's group again, so StopAll() still reaches it.
bool DesktopSession::ShowPanel()
{
    if (showCommand.isEmpty()) {
        if (panelCommand.isEmpty())
            return false;
        panel = Start(panelCommand, panelCommand.first() + QStringLiteral(".log"));
    } else if (!RunCommand(showCommand)) {
        return false;
    }
    return QTest::qWaitFor([this] { return PanelInPlace(); }, StartTimeout);
}

// For short commands that end by themselves: success needs a normal exit with code 0 within
// StartTimeout. The process runs in the session's environment but outside its process group.
bool DesktopSession::RunCommand(const QStringList& command) const
{
    QProcess process;
    process.setEnvironment(environment);
    process.start(command.first(), command.mid(1));
    return process.waitForFinished(StartTimeout) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Climbs until the parent is the root: for a client inside a frame it moves to the frame and
// returns that, for an unframed window it returns the window itself. If a query fails on the way,
// the last window reached is returned.
xcb_window_t DesktopSession::TopLevelOf(xcb_window_t window) const
{
    for (;;) {
        const auto tree
            = Adopt(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
}

QVector<xcb_window_t> DesktopSession::Stack() const
{
    const auto tree
        = Adopt(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // Copies the children, because the pointer leads into the reply, which is freed on return.
    return QVector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

// The result need not be a window: X also reports None or PointerRoot here, with the values 0 and
// 1.
xcb_window_t DesktopSession::InputFocus() const
{
    const auto focus
        = Adopt(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
}

// Reads type, format and bytes of each property, enough to write it back unchanged. The requested
// length counts units of four bytes, so the limit is large enough to get each value in one piece.
QVector<DesktopSession::Property> DesktopSession::RootProperties() const
{
    const auto list = Adopt(
        xcb_list_properties_reply(connection, xcb_list_properties(connection, root), nullptr));
    if (!list)
        return {};
    const xcb_atom_t* names = xcb_list_properties_atoms(list.get());
    QVector<xcb_get_property_cookie_t> cookies;
    for (int i = 0; i < xcb_list_properties_atoms_length(list.get()); ++i)
        cookies.append(xcb_get_property(
            connection, 0, root, names[i], XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4));
    QVector<Property> properties;
    for (int i = 0; i < cookies.size(); ++i) {
        const auto reply = Adopt(xcb_get_property_reply(connection, cookies.at(i), nullptr));
        // A type of none means that the property was deleted after the list was made; it is left
        // out.
        if (reply && reply->type != XCB_ATOM_NONE)
            properties.append({ names[i], reply->type, reply->format,
                QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                    xcb_get_property_value_length(reply.get())) });
    }
    return properties;
}

// Works in two passes over a fresh reading: properties that were not there before are deleted,
// then those that changed or vanished are written back. Equal ones are skipped, which spares
// clients needless change events.
void DesktopSession::RestoreRootProperties()
{
    const QVector<Property> now = RootProperties();
    const auto named = [](const QVector<Property>& properties, xcb_atom_t name) {
        return std::find_if(properties.cbegin(), properties.cend(),
            [name](const Property& p) { return p.name == name; });
    };
    for (const Property& property : now) {
        if (named(rootProperties, property.name) == rootProperties.cend())
            xcb_delete_property(connection, root, property.name);
    }
    for (const Property& before : std::as_const(rootProperties)) {
        const auto property = named(now, before.name);
        if (property != now.cend() && property->type == before.type
            && property->format == before.format && property->value == before.value)
            continue;
        // The server wants the number of elements, not bytes: 16 bytes of format 32 are 16 / (32 /
        // 8) = 4 elements. The format is 8, 16 or 32 for a property that exists, so the divisor is
        // never 0.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, before.name, before.type,
            before.format, static_cast<uint32_t>(before.value.size() / (before.format / 8)),
            before.value.constData());
    }
    // A round trip: the server has made the changes before the next test looks.
    InputFocus();
}
