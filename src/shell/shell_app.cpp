#include "shell/shell_app.h"

#include <algorithm>

#include "catalogue/host_texts.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/messages.h"
#include "catalogue/string_format.h"
#include "cmddialogs/default_params.h"
#include "cmddialogs/password.h"
#include "common/builtin_menus.h"
#include "common/file_error_text.h"
#include "common/file_utils.h"
#include "common/global_tables.h"
#include "common/shell_commands.h"
#include "common/shell_config.h"
#include "help/help_file_layout.h"
#include "help/help_layout.h"
#include "help/hypertext_window.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/host_system.h"
#include "platform/keys.h"
#include "platform/path_resolver.h"
#include "shell/command_line.h"
#include "shell/printer_setup.h"
#include "shell/shared_config_edits.h"
#include "shell/shell_accessories.h"
#include "shell/shell_editors.h"
#include "shell/shell_help_host.h"
#include "shell/shell_hints.h"
#include "shell/shell_popup.h"
#include "shell/shell_printer.h"
#include "shell/shell_run_host.h"
#include "shell/shell_screen_picture.h"
#include "shell/shell_views.h"
#include "toolkit/alert_flags.h"
#include "toolkit/desktop.h"
#include "toolkit/scoped_help_context.h"
#include "toolkit/static_text.h"

namespace vx {
namespace {

ShellApp* shell = nullptr;

constexpr char kShellHelpFile[] = "ORK_HELP.HLP";
// The topic of Fichier > Ouvre fichier, for F1 in its file dialog.
constexpr uint16_t kOpenFileHelpContext = 1001;

// Commands that only windows make sense of: enabled by the windows that take them.
constexpr uint16_t kWindowCommands[] = {
    cmNext,
    cmEdCut,
    cmEdCopy,
    cmEdPaste,
    cmEdUndo,
    cmEdClear,
    cmEdSave,
    cmEdSaveAs,
    cmEdFind,
    cmEdReplace,
    cmEdSearchAgain,
    cmEdInsertFieldDef,
    cmEdInsertBigLetters,
};
// Commands that need a window on the desktop.
constexpr uint16_t kDesktopCommands[] = {cmMenu, cmEdCopy, cmPrintWindow, cmClearDesktop};

int32_t Kilobytes(uint64_t bytes) {
    const uint64_t kb = bytes / 1000;
    return kb > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(kb);
}

}  // namespace

ShellApp* TheShell() {
    return shell;
}

ShellApp::ShellApp(Console& console, ScreenKind kind, ShellPaths paths, ShellSettings& settings,
                   ShellHooks hooks)
    : Application(console, kind),
      paths_(std::move(paths)),
      settings_(settings),
      hooks_(std::move(hooks)),
      runner_(std::make_unique<ShellRunHost>(*this)),
      helpHost_(std::make_unique<ShellHelpHost>(*this)),
      printer_(std::make_unique<ShellPrinter>(*this)),
      picture_(std::make_unique<ShellScreenPicture>(*this)) {
    shell = this;
    // The topic the .CFG kept is not reused: the HELP verb starts from none.
    settings_.config.lastHelpContext = 0;
    for (uint16_t command : kWindowCommands) disableCommand(command);
    hints_ = BuildHintTexts();
    initialize();
    if (desktop()) desktop()->tileColumnsFirst = settings_.config.tiling > 0;
    picture_->PlaceAtStart();
}

PrintService& ShellApp::printService() {
    return hooks_.printService ? *hooks_.printService : *printer_;
}

ShellApp::~ShellApp() {
    if (hooks_.saveConfig) hooks_.saveConfig();
    // The views go before the lists their menus and hints point into.
    current = nullptr;
    while (!views().empty()) destroy(views().front());
    if (shell == this) shell = nullptr;
}

// --- events ---

void ShellApp::getEvent(Event& event) {
    // A queued event takes the one pending slot, replacing what was posted
    // there: MENUQUIT together with RETURN reopens the menu and does not quit.
    if (const std::optional<Event> queued = queue_.Take()) putEvent(*queued);
    Application::getEvent(event);
    switch (event.what) {
        case evMouseDown:
            promptRequested = (event.mouse.buttons & kRightButton) != 0;
            if (promptRequested && event.mouse.doubleClick) OpenPopupMenu(event);
            break;
        case evKeyDown:
            // Wherever the user is, a look at what the programs printed.
            if (event.keyDown.keyCode == kb::F12) {
                if (hooks_.restricted) {
                    ShellAlert(HostTextString(HostText::RestrictedNoUserScreen), {},
                               afInformation | afOK);
                } else {
                    showUserScreen();
                }
                clearEvent(event);
                break;
            }
            promptRequested = event.keyDown.keyCode == kb::CtrlEnter;
            if (promptRequested) event.keyDown.keyCode = kb::Enter;
            break;
        case evCommand:
            if (event.message.command == cmHelp && !helpBusy_) {
                RunHelp();
                clearEvent(event);
            }
            break;
        default:
            break;
    }
}

void ShellApp::OpenPopupMenu(Event& event) {
    const bool withWindow = desktop() && desktop()->currentWindow();
    Menu menu = BuildPopupMenu(withWindow);
    const Point at = event.mouse.where;
    const uint16_t command = RunPopupMenuAt(menu, at, PopupLimits(at, size, withWindow));
    event = Event::command(evCommand, command);
    if (command == 0) event.what = evNothing;
}

void ShellApp::handleEvent(Event& event) {
    if (event.what == evCommand && event.message.command == cmCloseOrQuit)
        event.message.command = desktop() && desktop()->currentWindow() ? cmClose : cmQuit;
    if (event.what == evCommand && OfferToHelpWindow(event)) return;
    if (event.what == evCommand) {
        const uint16_t command = event.message.command;
        switch (command) {
            case cmOpenAny:
            case cmOpenFile:
                ChooseFileToEdit();
                break;
            case cmNewFile:
                NewEditorFile();
                break;
            case cmOpenHelp:
                OpenHelpFile("*.HLP", kDefaultHelpContext);
                break;
            case cmAbout:
                ShowAbout();
                break;
            case cmClearDesktop:
                ClearDesktop();
                break;
            case cmReloadMenu:
                ReloadMenu();
                break;
            case cmParamSetup:
                EditDefaultParameters(settings_.params, *runner_);
                break;
            case cmFieldChar:
                EditFieldChar();
                break;
            case cmFieldColours:
                EditFieldColours();
                break;
            case cmDataDir:
                EditDataDirectory();
                break;
            case cmPassword:
                ChangePassword(*runner_, runner_->PasswordStoreOfSettings());
                break;
            case cmCalculator:
            case cmAsciiTable:
            case cmCalendar:
                OpenAccessory(*this, command, clipboard_);
                break;
            case cmPrinterSetup:
                PrinterSetup(*this);
                break;
            default:
                if (command >= cmFirstUserCommand && command <= cmLastUserCommand) {
                    ExecuteUserCommand(command);
                    clearEvent(event);
                }
                break;
        }
    }
    if (event.what != evNothing) Application::handleEvent(event);
}

void ShellApp::idle() {
    // The clock sits on the bar's row: a full-screen help layout that hides
    // the bar hides it too, and it comes back with the bar.
    if (clock_ && menuBar() && clock_->getState(sfVisible) != menuBar()->getState(sfVisible)) {
        if (menuBar()->getState(sfVisible))
            clock_->show();
        else
            clock_->hide();
    }
    if (clock_) UpdateClockView(clock_);
    if (noticeShown_ && currentTime() - noticeTime_ > kNoticeMs) {
        noticeShown_ = false;
        if (statusLine()) statusLine()->drawView();
    }
    // The reload waits for the main loop (a dialog may be running); first,
    // so that the menu bar is not opened only to close for it.
    if (menuFileEdited && !mainLoopEventWaiting()) {
        menuFileEdited = false;
        postToMainLoop(Event::command(evCommand, cmReloadMenu));
    }
    UpdateWindowCommands();
    // The toolkit's step last: it broadcasts the changes of the command set.
    Application::idle();
}

std::optional<uint64_t> ShellApp::idleDeadline() {
    std::optional<uint64_t> due = Application::idleDeadline();
    const auto earliest = [&due](uint64_t at) { due = std::min(due.value_or(at), at); };
    if (const std::optional<uint64_t> clockIn = ClockMsToNextChange(clock_))
        earliest(currentTime() + *clockIn);
    // idle() ends the notice once more than kNoticeMs have passed.
    if (noticeShown_) earliest(noticeTime_ + kNoticeMs + 1);
    return due;
}

bool ShellApp::quitsWhenTooSmall(uint16_t command) const {
    return command == cmCloseOrQuit || Application::quitsWhenTooSmall(command);
}

void ShellApp::UpdateWindowCommands() {
    // The F1 help runs in a window of its own, over the desktop.
    const bool helpRunning = dynamic_cast<const HypertextWindow*>(innermostModal()) != nullptr;
    if ((desktop() && desktop()->currentWindow()) || helpRunning) {
        for (uint16_t command : kDesktopCommands) enableCommand(command);
        return;
    }
    for (uint16_t command : kDesktopCommands) disableCommand(command);
    // With no window the menu bar is always open; a dialog running in the
    // application leaves it closed until the dialog ends.
    if (menuBar() && !MenuBarIsOpen(menuBar()) && innermostModal() == this && !hasPendingEvent())
        putEvent(Event::command(evCommand, cmMenu));
}

// --- menu bar, status line, clock ---

View* ShellApp::initMenuBar(const Rect& bounds) {
    return MakeMenuBarView(bounds, std::make_shared<Menu>());
}

View* ShellApp::initStatusLine(const Rect& bounds) {
    StatusLineText text;
    text.hint = [this](uint16_t context) { return StatusHint(context); };
    text.noticeShown = [this] { return noticeShown_; };
    return MakeStatusLineView(bounds, BuildStatusDefs(), std::move(text));
}

void ShellApp::InstallBar(View* bar) {
    delete setMenuBar(bar);
    KeepClockInFront();
}

void ShellApp::InstallMenuBar(MenuDefinition& definition) {
    InstallBar(MakeMenuBarView(definition.bounds, definition.menu));
    picture_->MenuInstalled(definition.nameAsWritten);
}

void ShellApp::CompileStringTable(MenuLexer& lexer) {
    vx::CompileStringTable(lexer, strings_, [this](const ClockRequest& r) { PlaceClock(r); });
}

// One clock at most: a later /CLOCK, or a reload, replaces it.
void ShellApp::PlaceClock(const ClockRequest& request) {
    if (clock_) destroy(clock_);
    clock_ = MakeClockView(getExtent(), request, hooks_.timeOfDay);
    if (clock_) insert(clock_);
}

void ShellApp::KeepClockInFront() {
    if (clock_) clock_->makeFirst();
}

// --- the menu file ---

void ShellApp::CompileMenu(MenuFileText file) {
    if (!CompileMenuText(std::move(file), *this, *this, tables_)) {
        ShellAlert(HostTextString(HostText::MenuFileOutOfMemory), {paths_.menuPath},
                   afError | afOK);
        return;
    }
    if (!tables_.definitions.HoldsMenu())
        ShellAlert(HostTextString(HostText::MenuFileHoldsNoMenu), {paths_.menuPath},
                   afWarning | afOK);
}

std::optional<MenuFileText> ShellApp::ReadMenu() const {
    MenuFileRead read = ReadMenuFile(ResolvePath(paths_.menuPath).host);
    if (read.Ok()) return std::move(read.file);
    ShellAlert(HostTextString(HostText::MenuFileNotReloaded),
               {paths_.menuPath, FileErrorReason(read.error, kMenuFileMax)}, afError | afOK);
    return std::nullopt;
}

bool ShellApp::CompileMenu() {
    std::optional<MenuFileText> file = ReadMenu();
    if (file) CompileMenu(std::move(*file));
    return file.has_value();
}

void ShellApp::ReloadMenu() {
    // Read first: a file deleted or damaged since must not cost the menu.
    std::optional<MenuFileText> file = ReadMenu();
    if (!file) return;
    if (documentWindowCount != 0) ClearDesktop();
    delete setStatusLine(nullptr);
    if (clock_) {
        destroy(clock_);
        clock_ = nullptr;
    }
    strings_ = StringTable{};
    tables_ = MenuTables{};
    // A file that no longer holds a MENU must not keep the old bar, whose
    // item numbers would index the new command table.
    const Rect r = getExtent();
    InstallBar(initMenuBar(Rect(r.a.x, r.a.y, r.b.x, r.a.y + 1)));
    CompileMenu(std::move(*file));
    setStatusLine(initStatusLine(Rect(r.a.x, r.b.y - 1, r.b.x, r.b.y)));
    KeepClockInFront();
    picture_->Redraw();
    // A help window's full-screen layout keeps the new bar and line hidden.
    if (DesktopIsFullScreen()) SetFullScreenDesktop(true);
}

void ShellApp::RunCommandBlock(const CommandBlock& block) {
    if (block.refusedLine) {
        ShellAlert(
            HostTextString(HostText::BlockLineRefused),
            {block.refusedLine->line, paths_.menuPath, CodePointName(block.refusedLine->character)},
            afError | afOK);
        return;
    }
    if (hooks_.runCommandBlock) {
        hooks_.runCommandBlock(block);
        return;
    }
    const RunOutcome outcome = runner_->Run(block);
    if (!outcome.failureBeforeDesktop.empty() && hooks_.failBeforeDesktop) {
        hooks_.failBeforeDesktop(outcome.failureBeforeDesktop);
    }
}

void ShellApp::Report(const MenuDiagnostic& diagnostic) {
    if (diagnostic.severity != DiagnosticSeverity::Error) return;
    ShellAlert(diagnostic.box.format, {diagnostic.box.line}, diagnostic.box.alertFlags);
}

// --- operations ---

void ShellApp::ExecuteUserCommand(uint16_t command) {
    const CommandEntry* entry = tables_.commands.EntryFor(command);
    if (!entry) return;
    // F1 in the dialogs of its block shows the item's own topic, as on the item.
    const ScopedHelpContext help(command);
    if (Definition* definition = tables_.definitions.FindDefinition(entry->Name()))
        definition->Execute(*this);
}

void ShellApp::ClearDesktop() {
    if (!desktop() || !desktop()->valid(cmClose)) return;
    desktop()->forEach([](View* view) { message(view, evCommand, cmClose); });
}

void ShellApp::ChooseFileToEdit() {
    if (const auto file = ChooseFile("*.*", CatalogueText(Msg::ChooseFileToEdit),
                                     CatalogueText(Msg::NameLabel), kOpenFileHelpContext))
        OpenPickedFileForEditing(file->name, file->host);
}

void ShellApp::NewEditorFile() {
    OpenEditorWindow({}, true);
}

void ShellApp::ShowAbout() {
    const MemoryFigures memory = QueryMemory();
    RunAboutBox(CatalogueText(Msg::AboutAuthors), CatalogueText(Msg::AboutProduct),
                FormatString(CatalogueText(Msg::AboutMemory),
                             {Kilobytes(memory.freeBytes), Kilobytes(memory.largestBlock)}));
}

void ShellApp::outOfMemory() {
    // The catalogue text has no centring mark of its own.
    const std::string text = std::string(1, kCenterMark) + CatalogueText(Msg::OutOfMemory);
    ShellAlert(text, {Kilobytes(QueryMemory().freeBytes)}, afError | afOK);
}

bool ShellApp::OfferToHelpWindow(Event& event) {
    const uint16_t command = event.message.command;
    // Ctrl+F4 (102) goes to the bookmark there, Shift+F1 (101) opens the topic list.
    if (command != cmClearDesktop && command != cmTopicList) return false;
    auto* window = desktop() ? dynamic_cast<HypertextWindow*>(desktop()->currentWindow()) : nullptr;
    if (!window) return false;
    window->handleEvent(event);
    return event.what == evNothing;
}

// ORK_HELP.HLP: in the current directory, beside the executable, in the
// installed data directory, then along PATH.
std::string ShellApp::ShellHelpFile() const {
    const std::string here = CurrentDirectory();
    std::vector<std::string> candidates = {WithTrailingSeparator(here) + kShellHelpFile};
    if (!hooks_.executableDirectory.empty()) {
        candidates.push_back(hooks_.executableDirectory + kShellHelpFile);
        candidates.push_back(hooks_.executableDirectory + std::string(kInstalledDataDirectory) +
                             kShellHelpFile);
    }
    for (const std::string& candidate : candidates)
        if (ResolvePath(candidate).Found()) return candidate;
    const std::string onPath =
        SearchFileOnPath(kShellHelpFile, here, GetEnvironment("PATH").value_or(""));
    return onPath.empty() ? kShellHelpFile : onPath;
}

void ShellApp::RunHelp() {
    if (QueryMemory().largestBlock < 65536) {
        outOfMemory();
        return;
    }
    const uint16_t context = helpContext();
    std::string file;
    if (context >= 1 && context <= ctxBookmark) {
        file = ShellHelpFile();
    } else {
        file = paths_.menuDirectory + paths_.menuName + ".HLP";
    }
    helpBusy_ = true;
    if (!RunHelpWindow(file, context))
        ShellAlert(CatalogueText(Msg::HelpFileCannotOpen), {file}, afError | afOK);
    helpBusy_ = false;
}

void ShellApp::ShowFileNotice() {
    noticeShown_ = true;
    noticeTime_ = currentTime();
    if (statusLine()) statusLine()->drawView();
}

std::string ShellApp::StatusHint(uint16_t context) const {
    return HintFor(context, hints_, tables_.commands, strings_);
}

}  // namespace vx
