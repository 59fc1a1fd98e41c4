#!/usr/bin/python3
"""Drives the web view in headless Chromium for the browser test (web_browser_e2e_test.cpp).

Usage: web_browser.py PORT SCREENSHOT_DIR

Prints one line per step passed; prints READY when the item page is open and waits for a
line GO on standard input (the receipt has been committed at the terminal), then waits for
the page to show it and prints SEEN with the milliseconds it took. Any failed check ends
the run with status 1 and a line saying what was wrong.
"""
import os
import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait


def fail(what):
    print("FAILED " + what, flush=True)
    sys.exit(1)


def check(condition, what):
    if not condition:
        fail(what)


def column(driver, n):
    return [td.text for td in driver.find_elements(By.CSS_SELECTOR, "tbody tr td:nth-child(%d)" % n)]


def main():
    # The browser's profile is a folder of its own, gone with the run however it ends.
    profile = tempfile.mkdtemp(prefix="quillstock-chromium-")
    try:
        drive(sys.argv[1], sys.argv[2], profile)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def drive(port, shots, profile):
    base = "http://127.0.0.1:%s" % port
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile, "--window-size=1280,900"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    # A page being replaced (a search sent, a sort clicked) may drop the elements being read.
    wait = WebDriverWait(driver, 10, poll_frequency=0.05,
                         ignored_exceptions=(StaleElementReferenceException,))

    def until(condition, what):
        try:
            wait.until(condition)
        except Exception:
            fail(what())
    try:
        # The item list: every item, then searched, sorted and filtered.
        driver.get(base + "/")
        check(driver.find_element(By.TAG_NAME, "h1").text == "Items", "the item list's heading")
        check(column(driver, 1) == ["ABC", "JKL", "MNO"], "the items in slot order: %s" % column(driver, 1))
        check(len(driver.find_elements(By.CSS_SELECTOR, "thead th")) >= 9, "real header cells")
        label = driver.find_element(By.CSS_SELECTOR, "label[for=q]")
        check("Search" in label.text, "the search field's label")
        driver.save_screenshot(os.path.join(shots, "web_items.png"))
        box = driver.find_element(By.ID, "q")
        box.send_keys("sprocket")
        driver.find_element(By.CSS_SELECTOR, "form.search button").click()
        until(lambda d: column(d, 1) == ["JKL"], lambda: "the search: %s" % column(driver, 1))
        print("search", flush=True)
        driver.get(base + "/")
        driver.find_element(By.LINK_TEXT, "On hand").click()
        wait.until(lambda d: "sort=on_hand" in d.current_url)
        until(lambda d: column(d, 1) == ["ABC", "JKL", "MNO"],
              lambda: "on hand, lowest first: %s" % column(driver, 1))
        driver.find_element(By.PARTIAL_LINK_TEXT, "On hand").click()
        wait.until(lambda d: "dir=desc" in d.current_url)
        until(lambda d: column(d, 1) == ["MNO", "JKL", "ABC"],
              lambda: "on hand, highest first: %s" % column(driver, 1))
        print("sort", flush=True)
        driver.get(base + "/?show=on_order")
        check(column(driver, 1) == ["ABC"], "the filter on order: %s" % column(driver, 1))
        print("filter", flush=True)

        # A phone: no sideways scrolling of the page, the tables scroll inside themselves.
        driver.set_window_size(375, 812)
        for path in ("/", "/items/ABC", "/reorder", "/orders", "/suppliers"):
            driver.get(base + path)
            width = driver.execute_script("return document.documentElement.scrollWidth")
            inner = driver.execute_script("return window.innerWidth")
            check(width <= inner, "%s is %d px wide in a %d px window" % (path, width, inner))
        print("phone", flush=True)
        driver.set_window_size(1280, 900)

        # The reorder page, by the reorder list's rule.
        driver.get(base + "/reorder")
        check("Supplier 3 PAPER MILLS INC" in driver.page_source, "the reorder page's supplier")
        check(column(driver, 1) == ["MNO"], "the items to reorder: %s" % column(driver, 1))
        print("reorder", flush=True)

        # A download, fetched by the page as the browser would save it.
        driver.get(base + "/")
        href = driver.find_element(By.LINK_TEXT, "CSV").get_attribute("href")
        text = driver.execute_async_script(
            "var done = arguments[1]; fetch(arguments[0]).then(r => r.text()).then(done);", href)
        check(text.startswith("slot,stock_number,status,"), "the CSV download: %r" % text[:40])
        print("download", flush=True)

        # The item page with its history, newest first; then a receipt typed at the terminal.
        driver.get(base + "/items/ABC")
        history = driver.find_elements(By.XPATH, "//table[caption='History, newest first']/tbody/tr")
        check(len(history) == 2, "two history lines, not %d" % len(history))
        check("receipt" in history[0].text and "new_item" in history[1].text,
              "the history newest first: %s" % [h.text for h in history])
        driver.save_screenshot(os.path.join(shots, "web_item.png"))

        def on_hand(d):
            rows = d.find_elements(By.XPATH, "//table[caption='Every field']/tbody/tr")
            return {r.find_elements(By.TAG_NAME, "td")[0].text: r.find_elements(By.TAG_NAME, "td")[1].text
                    for r in rows}.get("on_hand")

        check(on_hand(driver) == "5", "on hand before the receipt: %s" % on_hand(driver))
        print("READY", flush=True)
        if sys.stdin.readline().strip() != "GO":
            fail("no GO from the test")
        start = time.monotonic()
        WebDriverWait(driver, 10, poll_frequency=0.02,
                      ignored_exceptions=(StaleElementReferenceException, IndexError)).until(
                          lambda d: on_hand(d) == "20")
        took = int((time.monotonic() - start) * 1000)
        lines = driver.find_elements(By.XPATH, "//table[caption='Open order lines']/tbody/tr")
        check(len(lines) == 0, "the received line is still shown as open")
        print("SEEN %d" % took, flush=True)
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
