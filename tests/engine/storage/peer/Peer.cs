// An independent writer and reader of the save format: the runtime's own BinaryFormatter.
// Compiled by the storage tests and the codec benchmark as Assembly-CSharp.exe, so that the library name
// in its streams is the game's. Modes:
//   write FILE        serialise Sample(shared: true) (shared strings and lists, spare list capacity)
//   write-plain FILE  the same values with nothing shared and lists exactly as long as their contents
//   read FILE         deserialise a Data and print it in the tests' canonical text form
//   bench N [FILE]    time N serialisations and deserialisations of a 100-member BenchData, print
//                     microseconds per operation; FILE receives one serialised BenchData
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class Data {
  public int I32;
  public int I32Max;
  public long I64;
  public long I64Big;
  public float F32;
  public float F32NegZero;
  public float F32NaN;
  public float F32Tiny;
  public double F64;
  public bool B;
  public bool B2;
  public byte U8;
  public string S;
  public string SKorean;
  public string SEmpty;
  public string SNull;
  public string SShared1;
  public string SShared2;
  public string SLong;
  public List<int> LI;
  public List<int> LICap;
  public List<int> LIEmpty;
  public List<int> LIEmpty2;
  public List<int> LINull;
  public List<int> LIShared1;
  public List<int> LIShared2;
  public List<float> LF;
  public List<float> LFEmpty;
  public int[] AI;
  public int[] AIEmpty;
  public int[] AINull;
  public bool[] AB;
  public long[] AL;
  public float[] AF;
  public double[] AD;
  public byte[] AU8;
  public int Last;
}

// 100 members, 25 of them lists of 150 elements.
[Serializable]
public class BenchData {
  public int I00, I01, I02, I03, I04, I05, I06, I07, I08, I09, I10, I11, I12, I13, I14, I15, I16, I17, I18, I19,
      I20, I21, I22, I23, I24, I25, I26, I27, I28, I29, I30, I31, I32, I33, I34, I35, I36, I37, I38, I39, I40, I41,
      I42, I43, I44;
  public long G00, G01, G02, G03, G04, G05, G06, G07, G08, G09, G10, G11, G12, G13, G14, G15, G16, G17, G18, G19;
  public bool B0, B1, B2;
  public string S0, S1, S2, S3, S4;
  public List<int> L00, L01, L02, L03, L04, L05, L06, L07, L08, L09, L10, L11, L12, L13, L14, L15, L16, L17, L18, L19;
  public List<float> F0, F1, F2, F3, F4;
  public int[] A0, A1;
}

public static class Peer {
  static List<T> L<T>(bool spare, params T[] items) {
    if (!spare) return new List<T>(items);  // capacity == count, _version 0
    var l = new List<T>(16);
    l.AddRange(items);
    return l;
  }

  public static Data Sample(bool shared) {
    var d = new Data();
    d.I32 = -123456789;
    d.I32Max = int.MaxValue;
    d.I64 = long.MinValue;
    d.I64Big = 1234567890123456789L;
    d.F32 = 1.5f;
    d.F32NegZero = -0.0f;
    d.F32NaN = BitConverter.ToSingle(BitConverter.GetBytes(unchecked((int)0xFFC00000u)), 0);
    d.F32Tiny = BitConverter.ToSingle(BitConverter.GetBytes(1), 0);
    d.F64 = Math.PI;
    d.B = true;
    d.B2 = false;
    d.U8 = 200;
    d.S = "Quiver";
    d.SKorean = "튜토리얼을 진행하지 않았음";
    d.SEmpty = "";
    d.SNull = null;
    d.SShared1 = new string(new[] { 's', 'h', 'a', 'r', 'e', 'd' }) + " text";
    d.SShared2 = shared ? d.SShared1 : new string(new[] { 's', 'h', 'a', 'r', 'e', 'd' }) + " text";
    d.SLong = new string('q', 300);
    d.LI = L(shared, 1, -2, int.MaxValue, int.MinValue);
    d.LICap = L(shared, 7, 8, 9);
    d.LIEmpty = new List<int>();
    d.LIEmpty2 = new List<int>();
    d.LINull = null;
    d.LIShared1 = L(false, 42);
    d.LIShared2 = shared ? d.LIShared1 : L(false, 42);
    d.LF = L(shared, 1.5f, d.F32NegZero, d.F32NaN, float.PositiveInfinity);  // (a -0.0f literal in an array initialiser comes out as 0)
    d.LFEmpty = new List<float>();
    d.AI = new[] { 5, -6, 7 };
    d.AIEmpty = new int[0];
    d.AINull = null;
    d.AB = new[] { true, false, true };
    d.AL = new[] { long.MinValue, 0, long.MaxValue };
    d.AF = new[] { 0.1f, -3.25f };
    d.AD = new[] { 1.0 / 3.0, double.NegativeInfinity };
    d.AU8 = new byte[] { 0, 255, 128 };
    d.Last = 77;
    return d;
  }

  static string Kind(Type t) {
    if (t == typeof(bool)) return "Boolean";
    if (t == typeof(byte)) return "Byte";
    if (t == typeof(int)) return "Int32";
    if (t == typeof(long)) return "Int64";
    if (t == typeof(float)) return "Single";
    if (t == typeof(double)) return "Double";
    if (t == typeof(string)) return "String";
    if (t == typeof(List<int>)) return "List<Int32>";
    if (t == typeof(List<float>)) return "List<Single>";
    if (t.IsArray) return Kind(t.GetElementType()) + "[]";
    throw new Exception("no canonical form for " + t);
  }

  static string Element(object v) {
    if (v is bool) return (bool)v ? "true" : "false";
    if (v is float) return "0x" + BitConverter.ToUInt32(BitConverter.GetBytes((float)v), 0).ToString("X8");
    if (v is double) return "0x" + BitConverter.ToUInt64(BitConverter.GetBytes((double)v), 0).ToString("X16");
    if (v is string) {
      var sb = new StringBuilder("s:");
      foreach (byte b in Encoding.UTF8.GetBytes((string)v)) sb.Append(b.ToString("x2"));
      return sb.ToString();
    }
    return Convert.ToString(v, System.Globalization.CultureInfo.InvariantCulture);
  }

  static string Value(object v) {
    if (v == null) return "null";
    if (v is string || !(v is System.Collections.IEnumerable)) return Element(v);
    var items = ((System.Collections.IEnumerable)v).Cast<object>().ToList();
    var sb = new StringBuilder("[" + items.Count + "]");
    foreach (var e in items) sb.Append(" ").Append(Element(e));
    return sb.ToString();
  }

  static FieldInfo[] Fields(Type t) {
    return t.GetFields(BindingFlags.Public | BindingFlags.Instance).OrderBy(f => f.MetadataToken).ToArray();
  }

  public static string Dump(object o) {
    var sb = new StringBuilder("class " + o.GetType().Name + "\n");
    foreach (var f in Fields(o.GetType())) {
      sb.Append(f.Name).Append(' ').Append(Kind(f.FieldType)).Append(' ').Append(Value(f.GetValue(o))).Append('\n');
    }
    return sb.ToString();
  }

  // Values the C++ benchmark builds the same way: by member group and position in the group.
  public static BenchData BenchSample() {
    var d = new BenchData();
    int ints = 0, longs = 0, bools = 0, strings = 0, lists = 0, floats = 0, arrays = 0;
    foreach (var f in Fields(typeof(BenchData))) {
      var t = f.FieldType;
      if (t == typeof(int)) { f.SetValue(d, ints * 1000 + 7); ints++; }
      else if (t == typeof(long)) { f.SetValue(d, longs * 1000000000000L - 5); longs++; }
      else if (t == typeof(bool)) { f.SetValue(d, bools % 2 == 0); bools++; }
      else if (t == typeof(string)) { f.SetValue(d, "텍스트 " + strings); strings++; }
      else if (t == typeof(List<int>)) {
        var v = new int[150];
        for (int j = 0; j < 150; j++) v[j] = lists * j - 50;
        f.SetValue(d, new List<int>(v));
        lists++;
      } else if (t == typeof(List<float>)) {
        var v = new float[150];
        for (int j = 0; j < 150; j++) v[j] = j * 0.25f + floats;
        f.SetValue(d, new List<float>(v));
        floats++;
      } else if (t == typeof(int[])) {
        var v = new int[20];
        for (int j = 0; j < 20; j++) v[j] = arrays * 100 + j;
        f.SetValue(d, v);
        arrays++;
      }
    }
    return d;
  }

  static void Bench(int n, string file) {
    var bf = new BinaryFormatter();
    var d = BenchSample();
    var ms = new MemoryStream();
    for (int i = 0; i < Math.Max(50, n / 10); i++) {  // warm-up: JIT and caches
      ms.SetLength(0);
      bf.Serialize(ms, d);
      ms.Position = 0;
      bf.Deserialize(ms);
    }
    var sw = Stopwatch.StartNew();
    for (int i = 0; i < n; i++) {
      ms.SetLength(0);
      bf.Serialize(ms, d);
    }
    double writeUs = sw.Elapsed.TotalMilliseconds * 1000.0 / n;
    byte[] bytes = ms.ToArray();
    var input = new MemoryStream(bytes);
    object back = null;
    sw.Restart();
    for (int i = 0; i < n; i++) {
      input.Position = 0;
      back = bf.Deserialize(input);
    }
    double readUs = sw.Elapsed.TotalMilliseconds * 1000.0 / n;
    if (Dump(back) != Dump(d)) throw new Exception("BenchData did not survive its own round trip");
    if (file != null) File.WriteAllBytes(file, bytes);
    var inv = System.Globalization.CultureInfo.InvariantCulture;
    Console.WriteLine("write_us " + writeUs.ToString("F3", inv));
    Console.WriteLine("read_us " + readUs.ToString("F3", inv));
    Console.WriteLine("bytes " + bytes.Length);
  }

  public static int Main(string[] args) {
    try {
      var bf = new BinaryFormatter();
      switch (args.Length > 0 ? args[0] : "") {
        case "write":
        case "write-plain":
          using (var fs = File.Create(args[1])) bf.Serialize(fs, Sample(args[0] == "write"));
          return 0;
        case "read":
          using (var fs = File.OpenRead(args[1])) {
            var o = bf.Deserialize(fs);
            var outp = Console.OpenStandardOutput();
            var text = Encoding.UTF8.GetBytes(Dump(o));
            outp.Write(text, 0, text.Length);
            outp.Flush();
          }
          return 0;
        case "bench":
          Bench(int.Parse(args[1]), args.Length > 2 ? args[2] : null);
          return 0;
        default:
          Console.Error.WriteLine("usage: peer write|write-plain|read FILE, or peer bench N [FILE]");
          return 2;
      }
    } catch (Exception e) {
      Console.Error.WriteLine("peer: " + e);
      return 1;
    }
  }
}
