// A program that does nothing: built twice, once linking the library as a host links it and
// once linking WebKitGTK alone, so that starting it measures what loading the libraries costs
// before main.
int main() {
    return 0;
}
