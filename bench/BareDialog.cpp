// bare-dialog: the baseline for the launcher's start-up: a plain GTK 3 window with the same
// widgets as the sign-in dialog (panels, banner, labels, edits, button, check box) and the
// same title, without the launcher's settings, browser or sign-in logic.
//   bare-dialog BANNER.png
#include <gtkmm.h>

int main(int argc, char** argv) {
    auto app = Gtk::Application::create("com.kolve.bare-dialog", Gio::APPLICATION_NON_UNIQUE);
    Gtk::Window window;
    window.set_title("Kolve Otomotiv - Q7RN");
    window.set_default_size(994, 591);
    Gtk::Fixed back, login;
    window.add(back);
    Gtk::Image banner;
    if (argc > 1) {
        auto picture = Gdk::Pixbuf::create_from_file(argv[1]);
        banner.set(picture->scale_simple(325, 82, Gdk::INTERP_HYPER));
    }
    back.put(banner, 0, -7);
    login.set_size_request(321, 174);
    back.put(login, 2, 88);
    Gtk::Label caption("  Kolve Q7RN Giriş"), version("v 3.0.0.1"), customer("Müşteri Kodu :"),
        user("Kullanıcı Adı :"), password("Şifre :");
    login.put(caption, 0, 0);
    login.put(version, 164, 3);
    login.put(customer, 21, 42);
    login.put(user, 21, 68);
    login.put(password, 21, 97);
    Gtk::Entry customerEdit, userEdit, passwordEdit;
    passwordEdit.set_visibility(false);
    for (auto* edit : {&customerEdit, &userEdit, &passwordEdit})
        edit->set_size_request(172, 24);
    login.put(customerEdit, 117, 38);
    login.put(userEdit, 117, 65);
    login.put(passwordEdit, 117, 92);
    Gtk::Button giris("Giriş");
    login.put(giris, 213, 126);
    Gtk::CheckButton remember("Beni Hatırla");
    login.put(remember, 21, 135);
    window.show_all();
    return app->run(window);
}
