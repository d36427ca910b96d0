-- The registration desk's letters, sheets, lists and captures, beside the rows of fixture_rows.sql
-- (whose rooms, classes, groups, staff and religions they use). Ids and keys 120000-129999.

-- The sexes as the letters compare them, in capitals.
insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (120001, 'LAKI-LAKI', 'L'), (120002, 'PEREMPUAN', 'P');
insert into propinsi_m (id, namapropinsi) values (120011, 'Jawa Barat');
insert into golongandarah_m (id, golongandarah) values (120012, 'O');
insert into kondisipasien_m (id, kondisipasien) values (120013, 'Sembuh');
insert into kelompokpasien_m (id, kelompokpasien) values (120014, 'asuransi swasta'), (120015, null);

insert into pegawai_m (id, kdprofile, namalengkap, nippns) values
    (120301, 21, 'dr. Hendra Wijaya', null),
    (120302, 21, 'Siti Nurhaliza', '198512012010012001');
insert into loginuser_s (id, objectpegawaifk) values (120311, 120302), (120312, 111302);

-- 120101: two address rows, every detail; 120102: a record number with leading zeros, a 16-digit
-- identity number with blanks around it, a name in small letters, no family name or occupation;
-- 120103: no address; 120104: born on the day of her registration; 120105: not enabled, no birth
-- date; 120106: a record number with letters, an empty identity number, a sex in small letters.
insert into pasien_m (id, kdprofile, statusenabled, nocm, namapasien, tgllahir, objectjeniskelaminfk, noidentitas, nohp,
                      namaayah, namaibu, namakeluarga, namasuamiistri, tempatlahir, nobpjs, noasuransilain,
                      hubungankeluargapj, penanggungjawab, teleponpenanggungjawab, alamatrmh, objectagamafk,
                      objectpekerjaanfk, objectpendidikanfk, objectkebangsaanfk, objectstatusperkawinanfk,
                      objectgolongandarahfk, dokterpengirim, alamatktr, foto) values
    (120101, 21, true, '12000101', 'Rina Marlina', '1985-04-12', 120002, '3273015204850002', '081200000101',
     'Dadang Sunarya', 'Euis Kurnia', 'Saputra', 'Andi Saputra', 'Bandung', '0001200101', null, 'Suami', 'Andi Saputra',
     '081200000109', 'Jl. Melati No. 5 Bandung', 111051, 111052, 111053, 111054, 111055, 120012, 'dr. Sari Puspita',
     'SDN 1 Bandung', '\x0a0b0c'),
    (120102, 21, true, '0012000102', 'joko prasetyo', '1970-01-31', 120001, '  3273011001700009 ', null,
     null, null, null, null, 'Garut', null, null, null, null, null, null, null, null, null, null, null, null, null, null, null),
    (120103, 21, true, '12000103', 'Tanpa Alamat', '1990-06-01', 1, null, null, null, null, null, null, null, null, 'ASK-1203',
     null, null, null, null, null, null, null, null, null, null, null, null, null),
    (120104, 21, true, '12000104', 'Nadia Putri', '2020-05-01', 2, null, null, null, null, null, null, 'Cimahi', null, null,
     null, null, null, null, null, null, null, null, null, null, null, null, null),
    (120105, 21, false, '12000105', 'Tanpa Tanggal', null, 1, null, null, null, null, null, null, null, null, null,
     null, 'Wawan', null, null, null, null, null, null, null, null, null, null, null),
    (120106, 21, true, 'RM-12A', 'Bagus Setiawan', '1999-09-09', 1, '', null, null, null, null, null, null, null, null,
     null, null, null, null, null, null, null, null, null, null, null, null, null);

insert into alamat_m (id, nocmfk, alamatlengkap, mobilephone2, kotakabupaten, kecamatan, namadesakelurahan, objectpropinsifk, kodepos) values
    (120201, 120101, 'Jl. Melati No. 5', '081200000101', 'Kota Bandung', 'Coblong', 'Dago', 120011, '40135'),
    (120202, 120101, 'Jl. Mawar No. 9', null, 'Kota Cimahi', 'Cimahi Utara', 'Citeureup', 120011, '40512'),
    (120203, 120102, 'Kp. Sindang RT 01', null, 'Kab. Garut', 'Tarogong', 'Sukagalih', null, null),
    (120204, 120104, 'Jl. Cempaka No. 2', null, 'Kota Cimahi', 'Cimahi Tengah', 'Baros', null, null),
    (120205, 120105, 'Jl. Kenari No. 4', null, null, null, null, null, null),
    (120206, 120106, 'Jl. Flamboyan No. 8', null, null, null, null, null, null);

insert into tempattidur_m (id, nomorbed, objectkamarfk, reportdisplay) values (120401, 4, 111011, 'Bed');

-- 1200000001: the first patient through the emergency room into the ward (two log rows, two
-- diagnosis notes); 1200000002: the second patient at midnight in two clinics, discharged;
-- 1200000003: the first patient's earlier stay; 1200000004: her cancelled registration;
-- 1200000005: the birthday registration; 1200000006 and 1200000007: another hospital's profile and a
-- registration not enabled; 1200000008: the patient without an address, in the emergency room only;
-- 1200000009: the disabled patient in the ward, no time of admission; 1200000010: the last patient;
-- 1200000011: a registration at midnight, of a patient group without a name; 1200000012: an earlier
-- visit of the patient without a birth date.
insert into pasiendaftar_t (norec, kdprofile, statusenabled, noregistrasi, tglregistrasi, tglpulang, nocmfk, objectruanganlastfk,
                            objectkelasfk, objectpegawaifk, objectrekananfk, objectkelompokpasienlastfk, objectdokterpemeriksafk,
                            objectruanganasalfk, objectkondisipasienfk) values
    ('pd-120001', 21, true, '1200000001', '2027-01-15 08:15:00', null, 120101, 111004, 111021, 120301, 111031, 2, 111301, 111003, null),
    ('pd-120002', 21, true, '1200000002', '2027-01-15 00:00:00', '2027-01-15 10:00:00', 120102, 111001, 111023, 111302, null, 1, null, null, 120013),
    ('pd-120003', 21, true, '1200000003', '2026-10-01 10:00:00', '2026-10-05 10:00:00', 120101, 111004, 111021, 111301, null, 1, null, null, null),
    ('pd-120004', 21, true, '1200000004', '2027-01-15 10:00:00', null, 120101, 111004, 111021, 111301, null, 1, null, null, null),
    ('pd-120005', 21, true, '1200000005', '2026-05-01 09:00:00', null, 120104, 111007, 111023, 111301, null, 4, null, null, null),
    ('pd-120006', 22, true, '1200000006', '2027-01-15 11:00:00', null, 120101, 111001, 111023, 111301, null, 1, null, null, null),
    ('pd-120007', 21, false, '1200000007', '2027-01-15 11:30:00', null, 120101, 111001, 111023, 111301, null, 1, null, null, null),
    ('pd-120008', 21, true, '1200000008', '2027-01-15 09:30:00', null, 120103, 111003, 111023, null, null, 120014, null, null, null),
    ('pd-120009', 21, true, '1200000009', '2027-01-14 23:00:00', null, 120105, 111004, null, null, null, 1, null, 111001, null),
    ('pd-120010', 21, true, '1200000010', '2027-01-16 07:00:00', null, 120106, 111001, 111023, 120301, null, 1, null, null, null),
    ('pd-120011', 21, true, '1200000011', '2027-01-15 00:00:00', null, 120104, 111002, 111023, 120301, null, 120015, null, null, null),
    ('pd-120012', 21, true, '1200000012', '2026-06-01 09:00:00', '2026-06-01 12:00:00', 120105, 111001, 111023, 111301, null, 1, null, null, null);

insert into batalregistrasi_t (norec, pasiendaftarfk) values ('bt-120004', 'pd-120004');

insert into antrianpasiendiperiksa_t (norec, noregistrasifk, tglregistrasi, tglmasuk, objectruanganfk, objectkelasfk, objectkamarfk,
                                      objectpegawaifk, objectasalrujukanfk, noantrian, nobed, statuskunjungan) values
    ('apd-120001', 'pd-120001', '2027-01-15 08:15:00', '2027-01-15 08:15:00', 111003, 111023, null, 111302, 111041, 4, null, 'BARU'),
    ('apd-120002', 'pd-120001', '2027-01-15 14:30:00', '2027-01-15 14:35:00', 111004, 111021, 111011, 111301, null, null, 120401, 'LAMA'),
    ('apd-120003', 'pd-120002', '2027-01-15 00:00:00', '2027-01-15 00:00:00', 111001, 111023, null, 111301, null, 1, null, 'BARU'),
    ('apd-120004', 'pd-120002', '2027-01-15 01:00:00', '2027-01-15 01:00:00', 111002, 111023, null, 120301, null, 2, null, 'BARU'),
    ('apd-120005', 'pd-120003', '2026-10-01 10:00:00', '2026-10-01 10:00:00', 111004, 111021, null, 111301, null, null, null, 'LAMA'),
    ('apd-120006', 'pd-120004', '2027-01-15 10:00:00', '2027-01-15 10:00:00', 111004, 111021, null, 111301, null, null, null, 'LAMA'),
    ('apd-120007', 'pd-120005', '2026-05-01 09:00:00', '2026-05-01 09:00:00', 111007, 111023, null, 111301, null, 3, null, 'BARU'),
    ('apd-120008', 'pd-120008', '2027-01-15 09:30:00', '2027-01-15 09:30:00', 111003, 111023, null, null, null, 5, null, 'BARU'),
    ('apd-120009', 'pd-120009', '2027-01-14 23:00:00', null, 111004, null, null, null, null, null, null, 'LAMA'),
    ('apd-120010', 'pd-120010', '2027-01-16 07:00:00', '2027-01-16 07:00:00', 111001, 111023, null, 120301, null, 6, null, 'BARU'),
    ('apd-120011', 'pd-120011', '2027-01-15 00:00:00', '2027-01-15 00:00:00', 111002, 111023, null, 120301, null, 1, null, 'BARU');

insert into detaildiagnosapasien_t (norec, noregistrasifk, objectdiagnosafk, keterangan) values
    ('dd-120001', 'apd-120001', null, 'Demam tinggi'), ('dd-120002', 'apd-120001', null, 'Kejang'),
    ('dd-120003', 'apd-120001', null, 'Demam tinggi'), ('dd-120004', 'apd-120003', null, null);

insert into logginguser_t (norec, noreff, jenislog, objectloginuserfk) values
    ('lg-120001', 'pd-120001', 'Pendaftaran Pasien', 120311), ('lg-120002', 'pd-120001', 'Pendaftaran Pasien', 120312),
    ('lg-120003', 'pd-120002', 'Batal Registrasi', 120312);

-- The doctors' letters: complaints exact, in small letters and with two blanks; a letter number of
-- seven, two and four characters; rest days in figures and with a comma.
insert into suratketerangan_t (norec, nosurat, idkeluhan, keluhan, keluhanlainnya, hasilpemeriksaan, lamaistrahat, tglawal, tglakhir,
                               pasiendaftarfk, dokterfk) values
    ('sk-120001', '0012345', 2, 'Batuk', 'Sakit kepala', 'Faringitis akut', '3', '2027-01-15', '2027-01-17', 'pd-120001', 111301),
    ('sk-120002', 'AB', 2, 'batuk', null, null, '12', '2027-01-15', '2027-01-26', 'pd-120002', 120301),
    ('sk-120003', 'ABCD', 4, 'Sesak  Nafas', null, null, '2,5x', '2027-01-15', '2027-01-16', 'pd-120001', 111301),
    ('sk-120004', '99LAIN', 6, 'Lainnya', 'Gatal', 'Dermatitis', null, null, null, 'pd-120010', 120301),
    ('sk-120005', '77777', 1, 'Panas', null, null, '1', '2027-01-15', '2027-01-15', 'pd-120008', 111301);

-- Support-service orders: lines by their service time, a line without a price, one without a
-- product and the deposit; an order of the deposit alone.
insert into strukorder_t (norec, noorder, tglorder, noregistrasifk, objectruanganfk, objectruangantujuanfk, objectpegawaiorderfk) values
    ('so-120001', 'ORD-120001', '2027-01-15 15:00:00', 'pd-120001', 111004, 111007, 111301),
    ('so-120002', 'ORD-120002', '2027-01-15 16:00:00', 'pd-120001', 111004, 111007, 111301),
    ('so-120003', 'ORD-120003', '2027-01-15 01:10:00', 'pd-120002', 111001, 111007, 111302),
    ('so-120004', 'ORD-120004', '2026-06-01 10:00:00', 'pd-120012', 111001, 111007, 111302);
insert into orderpelayanan_t (norec, noorderfk, objectprodukfk, qtyproduk, hargasatuan, hargadiscount, tglpelayanan) values
    ('op-120001', 'so-120001', 111602, 1, 250000, 25000, '2027-01-15 16:00:00'),
    ('op-120002', 'so-120001', 111601, 2, null, null, '2027-01-15 15:30:00'),
    ('op-120003', 'so-120001', 402611, 1, 500000, null, '2027-01-15 15:00:00'),
    ('op-120004', 'so-120001', null, 1, 10000, null, '2027-01-15 15:10:00'),
    ('op-120005', 'so-120002', 402611, 1, 500000, null, '2027-01-15 16:10:00'),
    ('op-120006', 'so-120003', 111601, 1, 175000, null, '2027-01-15 01:20:00'),
    ('op-120007', 'so-120004', 111601, 1, 175000, null, '2026-06-01 10:10:00');

-- Appointments: two of one patient, the later date entered first; one without a note, by a doctor
-- without a name; one of a patient in small letters without a family name.
insert into pasienperjanjian_t (norec, noperjanjian, objectpasienfk, objectdokterfk, objectruanganfk, tglinput, tglperjanjian, keterangan) values
    ('pj-120001', 'PJ-120001', 120101, 111301, 111001, '2027-01-10 09:00:00', '2027-03-05 14:05:00', 'Bawa hasil USG'),
    ('pj-120002', 'PJ-120002', 120101, 111303, 111002, '2027-01-12 10:00:00', '2027-02-01 08:30:00', null),
    ('pj-120003', null, 120102, 111302, 111003, '2027-01-11 07:45:00', '2027-08-17 09:00:00', 'Kontrol luka');

-- A signature picture already stored, for the capture to replace or to keep.
insert into fotottd_m (id, foto) values (120901, '\x01020304'), (120902, '\x0506');
