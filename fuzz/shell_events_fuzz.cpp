// The whole shell on the in-memory console, driven by events decoded from
// the input: keys with every modifier, clicks, drags and wheel steps on and
// off the screen, pastes of any bytes and resizes. Nothing runs a program
// (the interpreter and the printer are recorded), the clock stands still
// but for the waits the input asks for, and every file the shell touches
// lies in a scratch directory. After each event the view tree must hold
// together: every view inside its owner, the focused view selectable and
// visible, the frame the size of the screen.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "catalogue/catalogue_source.h"
#include "catalogue/message_catalogue.h"
#include "catalogue/resource_file.h"
#include "common/print_service.h"
#include "common/shell_config.h"
#include "editor/editor_environment.h"
#include "fuzz_input.h"
#include "harness/screen_console.h"
#include "help/help_compiler.h"
#include "platform/key_codes.h"
#include "platform/path_fence.h"
#include "shell/shell_app.h"
#include "shell/shell_editors.h"
#include "shell/shell_run_host.h"
#include "toolkit/window.h"

namespace {

using vx::test::ScreenConsole;

// Enough to open editors, type, save, close all and quit in one input.
constexpr int kMaxEvents = 400;
constexpr int kMaxWidth = 300, kMaxHeight = 120;

const char kMenu[] =
    "IDDIALOG BEGIN\n"
    "DIALOG \"Code (trois chiffres)\" \"###\"\n"
    "FILEDIALOG \"*.*\" \"Fichier\"\n"
    "ROUTEMESSAGE\n"
    "echo %1 %2\n"
    "END\n"
    "IDFICHIER BEGIN\n"
    "ROUTEFILE sortie.txt \"Sortie...\"\n"
    "echo %G1\n"
    "END\n"
    "IDVOIR BEGIN\n"
    "VIEW TEST.MNU /NOEDIT\n"
    "END\n"
    "IDPARAM BEGIN\n"
    "PARAMETER \"Valeur\" \"*[@]\" /P1\n"
    "PICKDIR \".\" \"Repertoire\" /G2\n"
    "echo %P1\n"
    "END\n"
    "Principal MENU\n"
    "BEGIN\n"
    "  MENUF\n"
    "  POPUP \"&Programmes\"\n"
    "  BEGIN\n"
    "    MENUITEM \"&Dialogue\", IDDIALOG\n"
    "    MENUITEM \"&Fichier^G1\", IDFICHIER\n"
    "    MENUITEM \"&Voir\", IDVOIR\n"
    "    MENUITEM \"&Parametre^P1\", IDPARAM\n"
    "    MENUITEM \"&Second menu\", Second\n"
    "  END\n"
    "  MENUE\n"
    "  MENUW\n"
    "  VELSETUP\n"
    "END\n"
    "Second MENU\n"
    "BEGIN\n"
    "  MENUEDIT\n"
    "  POPUP \"&Retour\"\n"
    "  BEGIN\n"
    "    MENUITEM \"&Principal\", Principal\n"
    "  END\n"
    "END\n"
    "DIALOG PARAMETER FILEPARAM FILEDIALOG\n"
    "STRINGTABLE\n"
    "BEGIN\n"
    "  IDDIALOG \"Demande un code et un fichier\"\n"
    "  /CLOCK\n"
    "END\n";

const char kHelp[] =
    ".topic Sommaire = 0\n"
    "~Aide~\n\n"
    "Voir {les liens:Liens}, une {note:Note} ou {le menu:Menu}.\n\n"
    ".topic Liens\n"
    "~Liens~\n\n"
    "{Retour:1999} {Sommaire:Sommaire}\n\n"
    ".popup Note\n"
    "Une note.\n\n"
    ".file Menu\n"
    "TEST.MNU/TILE\n";

// Prints nothing: a job is counted and forgotten.
struct RecordingPrinter final : vx::PrintService {
    void print(const vx::PrintableLines& lines, vx::PrintOrder) override {
        for (uint64_t i = 0; i < lines.lineCount() && i < 4; ++i) (void)lines.lineAt(i);
    }
};

// Made once: the scratch directory the fence holds, the catalogue and
// the compiled help file.
struct Process {
    std::string root;
    std::string work;
    std::string help;
    std::string started;  // libFuzzer's corpus paths are relative to it
    vx::MessageCatalogue catalogue;
    std::optional<vx::CatalogueInstallation> installed;

    Process() {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/vx-shell-events-XXXXXX";
        if (::mkdtemp(templ.data()) == nullptr) std::abort();
        root = templ;
        started = std::filesystem::current_path().string();
        work = root + "/work";
        for (const char* dir : {"/home", "/state", "/run", "/tmp"})
            std::filesystem::create_directories(root + dir);
        ::chmod((root + "/run").c_str(), 0700);
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
        ::setenv("TMPDIR", (root + "/tmp").c_str(), 1);
        // Should anything get past the recording run host, there is no
        // program for it to start.
        ::setenv("PATH", (root + "/no-programs").c_str(), 1);
        ::setenv("COMSPEC", (root + "/no-programs/sh").c_str(), 1);
        ::unsetenv("VELKORIX_LPT1");
        ::unsetenv("VELKORIX_LPT2");
        ::unsetenv("VELKORIX_LPT3");

        std::ifstream in(VX_SOURCE_DIR "/data/catalogue/messages.txt", std::ios::binary);
        const std::string source((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        vx::CatalogueSource texts;
        vx::ParseCatalogueSource(source, "messages.txt", texts);
        vx::CatalogueLoad load =
            vx::ParseCatalogueResource(vx::WriteCatalogueResource(texts.texts).bytes);
        if (!texts.error.empty() || !load.catalogue) {
            std::fprintf(stderr, "shell_events_fuzz: no catalogue: %s\n", texts.error.c_str());
            std::abort();
        }
        catalogue = std::move(*load.catalogue);
        installed.emplace(catalogue);
        const vx::HelpCompileResult compiled = vx::CompileHelpSource(kHelp);
        if (!compiled.Ok()) std::abort();
        help = compiled.bytes;
        vx::SetPathFence(root);
    }

    ~Process() {
        vx::SetPathFence({});
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The same files for every input, whatever the last one left.
    void Reset() const {
        std::error_code ignored;
        std::filesystem::remove_all(work, ignored);
        std::filesystem::create_directories(work);
        if (::chdir(work.c_str()) != 0) std::abort();
        std::ofstream(work + "/TEST.MNU", std::ios::binary) << kMenu;
        std::ofstream(work + "/TEST.HLP", std::ios::binary) << help;
        std::ofstream(work + "/NOTES.TXT", std::ios::binary) << "Une ligne\r\nUne autre\r\n";
    }
};

using vx::fuzz::Input;

void Check(bool condition, const char* what, const vx::View* view = nullptr) {
    if (condition) return;
    std::fprintf(stderr, "shell_events_fuzz: %s (%s)\n", what, view ? typeid(*view).name() : "-");
    std::abort();
}

bool Inside(const vx::Rect& bounds, const vx::Rect& extent) {
    return bounds.a.x >= extent.a.x && bounds.a.y >= extent.a.y && bounds.b.x <= extent.b.x &&
           bounds.b.y <= extent.b.y;
}

// A window may be dragged past its owner's edges, but never out of reach.
bool WithinReach(const vx::Rect& bounds, const vx::Rect& extent) {
    return bounds.a.y >= extent.a.y && bounds.a.y < extent.b.y && bounds.b.x > extent.a.x &&
           bounds.a.x < extent.b.x;
}

void CheckTree(const vx::Group& group) {
    const vx::Rect extent = group.getExtent();
    for (const vx::View* view : group.views()) {
        Check(view->owner() == &group, "a view's owner does not list it", view);
        const vx::Rect bounds = view->getBounds();
        const bool window = dynamic_cast<const vx::Window*>(view) != nullptr;
        if (!(window ? WithinReach(bounds, extent) : Inside(bounds, extent))) {
            std::fprintf(stderr, "shell_events_fuzz: (%d,%d)-(%d,%d) in (%d,%d)-(%d,%d)\n",
                         bounds.a.x, bounds.a.y, bounds.b.x, bounds.b.y, extent.a.x, extent.a.y,
                         extent.b.x, extent.b.y);
            Check(false, "a view lies outside its owner", view);
        }
        if (const auto* inner = dynamic_cast<const vx::Group*>(view)) CheckTree(*inner);
    }
    if (group.current == nullptr) return;
    const vx::View* current = group.current;
    Check(group.contains(current), "the current view is not in its group", current);
    Check(current->getState(vx::sfVisible), "the current view is hidden", current);
    // A modal view runs as the current one whether it can be chosen or not.
    Check((current->options & vx::ofSelectable) != 0 || current->getState(vx::sfModal),
          "the current view cannot be focused", current);
}

void CheckShell(const vx::ShellApp& app, const ScreenConsole& console) {
    const vx::ScreenBuffer& frame = app.screen();
    Check(frame.width() == std::min(console.width(), vx::kMaxScreenSize.x) &&
              frame.height() == std::min(console.height(), vx::kMaxScreenSize.y),
          "the frame does not fit the screen");
    if (!app.screenTooSmall()) CheckTree(app);
}

// Below kNamedBytes a named key (F1-F12, arrows, Tab, Esc ...), above it a
// printable ASCII character; with xterm's modifier bits (Shift 1, Alt 2,
// Ctrl 4) that makes every key the decoder gives. Other characters come
// in pastes.
constexpr int kNamedKeys = int(vx::NamedKey::Esc) + 1;
constexpr int kNamedBytes = 4 * kNamedKeys;

vx::KeyInput DecodeKey(Input& in) {
    const uint8_t which = in.byte();
    const uint8_t mods = in.byte() & 7;
    if (which < kNamedBytes) return vx::NamedKeyInput(vx::NamedKey(which % kNamedKeys), mods);
    const auto character = char32_t(' ' + (which - kNamedBytes) % 95);
    return vx::CharacterKeyInput(character, mods).value_or(vx::KeyInput{0x3920, 0});
}

// Off the screen by up to 8 cells on every side.
int Coordinate(uint8_t value, int size) {
    return int(value) * (size + 16) / 256 - 8;
}

// Each event is queued with a check behind it, run once the shell has
// taken the event and drawn its frame.
// SHELL_EVENTS_TRACE set: each event and the frame after it are told on
// stderr, to read a finding.
void Script(Input& in, ScreenConsole& console, const std::function<void()>& check) {
    static const bool trace = std::getenv("SHELL_EVENTS_TRACE") != nullptr;
    int width = console.width(), height = console.height();
    for (int n = 0; n < kMaxEvents && !in.empty(); ++n) {
        const uint8_t op = in.byte();
        const size_t start = in.offset();
        switch (op % 16) {
            case 9: {  // press and release
                const uint8_t buttons = uint8_t(1 + op / 16 % 7);
                const int x = Coordinate(in.byte(), width), y = Coordinate(in.byte(), height);
                console.mouseDown(x, y, buttons).mouseUp(x, y);
                break;
            }
            case 10: {  // a drag with one move on the way
                const uint8_t buttons = uint8_t(1 + op / 16 % 7);
                const int x = Coordinate(in.byte(), width), y = Coordinate(in.byte(), height);
                const int x2 = Coordinate(in.byte(), width), y2 = Coordinate(in.byte(), height);
                console.mouseDown(x, y, buttons).mouseMove(x2, y2, buttons).mouseUp(x2, y2);
                break;
            }
            case 11:
                console.wheel(Coordinate(in.byte(), width), Coordinate(in.byte(), height), op & 16);
                break;
            case 12:
                console.paste(std::string(in.bytes(in.byte() % 64)));
                break;
            case 13:
                width = 1 + in.byte() * kMaxWidth / 256;
                height = 1 + in.byte() * kMaxHeight / 256;
                console.resize(width, height);
                break;
            case 14:  // time passes: notices end, clicks stop being double
                console.wait(op / 16 * 500);
                break;
            default: {
                const vx::KeyInput key = DecodeKey(in);
                console.key(key.keyCode, key.shiftState);
                break;
            }
        }
        if (trace) {
            const std::string bytes = std::string(in.since(start));
            std::string hex;
            for (const char c : bytes) hex += ' ' + std::to_string(uint8_t(c));
            console.then([n, op, hex, &console] {
                std::fprintf(stderr, "event %d: %d%s\n", n, op % 16, hex.c_str());
                for (const std::string& row : console.rows())
                    std::fprintf(stderr, "|%s\n", row.c_str());
            });
        }
        console.then(check);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Process process;
    process.Reset();
    static const vx::CommandSet initialCommands = vx::View::getCommands();
    vx::View::setCommands(initialCommands);

    ScreenConsole console;
    vx::ShellSettings settings;
    RecordingPrinter printer;
    vx::ShellHooks hooks;
    hooks.timeOfDay = [] { return vx::LocalDateTime{}; };
    hooks.printService = &printer;
    vx::EditorEnvironment editors;
    const vx::EditorEnvironmentInstallation editorsInstalled(editors);
    const std::string menu = process.work + "/TEST.MNU";
    vx::ShellApp app(console, vx::ScreenKind::Color, {menu, process.work + "/", "TEST"}, settings,
                     hooks);
    app.setTimeSource(console.clock());
    vx::ShellRunSetup setup;
    setup.menuFile = menu;
    setup.swapDirectory = process.work;
    setup.runChild = [](const vx::ChildCommand& command) {
        if (std::getenv("SHELL_EVENTS_TRACE")) std::fprintf(stderr, "run recorded\n");
        if (command.outputFd >= 0) (void)!::write(command.outputFd, "sortie\r\n", 8);
        return 0;
    };
    app.runner().Prepare(setup);
    vx::InstallEditors(app);
    app.CompileMenu();

    Input in(data, size);
    Script(in, console, [&] { CheckShell(app, console); });
    app.run();
    if (::chdir(process.started.c_str()) != 0) std::abort();
    return 0;
}
