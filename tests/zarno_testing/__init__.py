# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the suites from outside share: sessions and waits (session), the window's control
table, text order and contrast (window), the program read through AT-SPI (zarno_window), a
screen reader (screen_reader), Wine (wine_session) and the browsers' clients (chromium,
webdriver). The suites find it on PYTHONPATH, which their runners set to tests/."""
