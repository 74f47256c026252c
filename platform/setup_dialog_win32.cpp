// The setup dialog on Windows: dialog 101 of the program's resources (resources/
// setup_dialog.rc), run modally by DialogBoxParamW. Its dialog procedure hands the init
// message and every command to the show's DialogProcedure; the dialog manager itself does
// the keyboard (Tab, arrows, Escape, Enter) and the close box, as the template expects.
#include "platform/platform.h"
#include "platform/wide_text_win32.h"

#include "platform/windows_api.h"
#include <commctrl.h>

#include <cstdio>
#include <string>

namespace platform {
namespace {

constexpr int dialogResource = 101;
constexpr int titlePictureResource = 107;

// The title picture's control, a static bitmap control (the template gives it no id of its
// own).
HWND titlePictureControl(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        GetClassNameW(child, className, 16);
        if (lstrcmpiW(className, L"Static") == 0 &&
            (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP)
            return child;
    }
    return nullptr;
}

// The template sizes the control in dialog units, which grow with the display's scale; the
// picture is drawn for 96 dots per inch. It is loaded again at the control's size, so that
// it fills the control at any scale. Returns the picture made, deleted once the dialog is gone.
HBITMAP scaleTitlePicture(HWND dialog) {
    HWND control = titlePictureControl(dialog);
    RECT area{};
    if (!control || !GetClientRect(control, &area) || area.right <= 0 || area.bottom <= 0) return nullptr;
    // At 96 dots per inch the control holds the picture as it is (within the rounding of
    // dialog units); it is then left alone, pixel for pixel.
    BITMAP drawn{};
    auto* shown = reinterpret_cast<HBITMAP>(SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (shown && GetObjectW(shown, sizeof drawn, &drawn) && area.right <= drawn.bmWidth + 2 &&
        area.bottom <= drawn.bmHeight + 2)
        return nullptr;
    auto* picture = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(titlePictureResource),
                                                    IMAGE_BITMAP, area.right, area.bottom, 0));
    if (picture) SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    return picture;
}

class SetupWindow final : public DialogControls {
public:
    explicit SetupWindow(DialogProcedure& procedure) : procedure_(procedure) {}

    bool isChecked(int id) const override {
        return IsDlgButtonChecked(dialog_, id) == BST_CHECKED;
    }
    // Checking a button sends no command.
    void setChecked(int id, bool checked) override {
        CheckDlgButton(dialog_, id, checked ? BST_CHECKED : BST_UNCHECKED);
    }
    std::string text(int id) const override {
        HWND control = GetDlgItem(dialog_, id);
        if (!control) return {};
        std::wstring wide(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
        wide.resize(static_cast<std::size_t>(
            GetWindowTextW(control, wide.data(), static_cast<int>(wide.size()))));
        return narrow(wide);
    }
    // An edit box reports the change as a command at once; the procedure is not told.
    void setText(int id, const std::string& text) override {
        ++quietChanges_;
        SetDlgItemTextW(dialog_, id, widen(text).c_str());
        --quietChanges_;
    }
    void endDialog(int result) override { EndDialog(dialog_, result); }

    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            auto* self = reinterpret_cast<SetupWindow*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            self->dialog_ = dialog;
            self->titlePicture_ = scaleTitlePicture(dialog);
            // True: the dialog manager gives the focus to the first tab stop.
            return self->procedure_.onInit(*self) ? TRUE : FALSE;
        }
        auto* self = reinterpret_cast<SetupWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (message != WM_COMMAND || !self || self->quietChanges_ > 0) return FALSE;
        return self->procedure_.onCommand(*self, LOWORD(wParam)) ? TRUE : FALSE;
    }

    // Once the dialog is gone.
    void releasePicture() {
        if (titlePicture_) DeleteObject(titlePicture_);
        titlePicture_ = nullptr;
    }

private:
    DialogProcedure& procedure_;
    HWND dialog_ = nullptr;
    HBITMAP titlePicture_ = nullptr;  // the title picture at its control's size
    int quietChanges_ = 0;
};

}  // namespace

int runSetupDialog(DialogProcedure& procedure) {
    // Version 6 of the common controls (named in the program's manifest) draws the
    // buttons and boxes in the desktop's theme.
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    SetupWindow window(procedure);
    const INT_PTR result =
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialogResource), nullptr,
                        SetupWindow::procedure, reinterpret_cast<LPARAM>(&window));
    window.releasePicture();
    if (result == -1) {
        tellStarter("The setup dialog cannot be shown (Windows error " + std::to_string(GetLastError()) + ").\n",
                    "Vantle", BoxIcon::Error, stderr);
        return -1;
    }
    return static_cast<int>(result);
}

}  // namespace platform
