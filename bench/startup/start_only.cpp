// A C++ program that only starts and ends, built and linked as the tool is (the same
// compiler, options and C++ runtime, none of the project's libraries): the floor of
// every run of the tool.
int main() { return 0; }
