// The program's entry: start-up and the main menu in the user's terminal.
int main() {
  return 0;
}
